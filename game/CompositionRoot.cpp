/*
 * Fills the bootstrap's binding table and scene hooks, so that the bootstrap can later build the
 * services and the game scene from them. Compose is the entry point and has to run before the
 * bootstrap starts. Most of what it registers are functions: those that bind services take a
 * container, those that fill a scene take the scene. BindSessionServices and BuildGameScene are
 * two such functions, and GameSceneName decides which scene the game-scene hooks are tied to.
 * Services meet through the container, while the keepers are process-wide singletons that only
 * need to be linked in.
 */
#include "game/CompositionRoot.h"

#include <memory>
#include <tuple>

#include "economy/inventory/InventoryKeeper.h"
#include "economy/modifications/ModificationsKeeper.h"
#include "economy/production/AutoFunctionsBehaviour.h"
#include "economy/trade/TradeKeepers.h"
#include "economy/trade/Trader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/IDeepLinks.h"
#include "engine/sdk/IEngineAds.h"
#include "engine/sdk/ISocialNetworkLogin.h"
#include "engine/sdk/IPlatformGameServices.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "persistence/progress/RemoteProgress.h"
#include "persistence/network/NetworkPreloadSteps.h"
#include "persistence/network/NimbrelNetworkDataService.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/LevelRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/RegistryLoader.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/GameResourcesKeeper.h"
#include "framework/keepers/ResourcesKeeper.h"
#include "framework/localization/LocalizationKeeper.h"
#include "framework/rules/RulesKeeper.h"
#include "framework/sceneflow/SceneFlowObjects.h"
#include "framework/session/App.h"
#include "framework/session/IServerSync.h"
#include "framework/session/SessionStandIns.h"
#include "framework/time/Timer.h"
#include "game/EconomyBindings.h"
#include "game/ChestBindings.h"
#include "game/CombatBindings.h"
#include "game/DevToolsScenes.h"
#include "game/GameWiring.h"
#include "game/HeirloomBindings.h"
#include "game/LegacyBindings.h"
#include "game/ProgressBindings.h"
#include "game/ScreenServiceBindings.h"
#include "game/ServicesBindings.h"
#include "game/SettingsBindings.h"
#include "game/ShopBindings.h"
#include "game/SessionAdapters.h"
#include "game/SupportBindings.h"
#include "game/TutorialBindings.h"
#include "persistence/network/NetworkBindings.h"
#include "persistence/network/PreGameScene.h"
#include "persistence/progress/ServerProgressSync.h"
#include "persistence/save/DataManager.h"
#include "persistence/save/IProfileUploadService.h"
#include "persistence/save/SavePlayerDataRule.h"
#include "ui/audio/AppAudioSource.h"
#include "ui/root/MainScreen.h"
#include "game/ScreenBindings.h"
#include "screens/quests/HomeScreen.h"
#include "screens/resources/ResourcesStrip.h"
#include "ui/root/SessionUi.h"

namespace Game {

namespace {

using engine::di::Container;
using Utils::InjectionExtensions;

// The keepers register themselves by class name when their file is linked;
// naming each here keeps the linker from dropping one the game data uses.
void KeepKeepersLinked() {
    // Only the addresses of the Instance functions are taken and none is called, so naming a
    // keeper here does not create it. A new keeper that only the game data refers to needs an
    // entry in this tuple.
    [[maybe_unused]] static const auto keepers =
        std::make_tuple(&ResourcesKeeper::Instance, &GameResourcesKeeper::Instance, &EffectsKeeper::Instance,
                        &RulesKeeper::Instance, &LocalizationKeeper::Instance, &ModificationsKeeper::Instance,
                        &InventoryKeeper::Instance, &ShipKeeper::Instance, &TradeKeeper::Instance);
}

// Built by a factory because its arguments are not all fetched in the same way. The signal bus and
// the general settings use Resolve and are required; the upload service and the debug settings use
// TryResolve, so they may be left unbound. Non-lazy, so the manager is made even if no other class
// asks for it.
void BindDataManager(Container& c) {
    c.Bind<Data::DataManager>()
        .FromFactory([](Container& from) {
            return std::make_unique<Data::DataManager>(from.TryResolve<Data::IProfileUploadService>(),
                                                       &from.Resolve<engine::di::SignalBus>(),
                                                       from.TryResolve<Data::DebugSettings>(),
                                                       from.Resolve<Data::GeneralSettings>());
        })
        .AsSingleNonLazy();
}

// The rule is bound from its own slot, apart from the DataManager, so either can be replaced in
// the table without touching the other.
void BindSavePlayerDataRule(Container& c) { InjectionExtensions::InstallRule<Services::GameRules::SavePlayerDataRule>(c); }

}  // namespace

// Runs as the "App" row that Compose adds to the main installer. Mostly it maps a session
// interface to its adapter as a single object, so the users of an interface share one adapter and
// its state. GameWiring also needs Data::IProfileHeirlooms, which comes from the heirloom slots
// and not from here.
void CompositionRoot::BindSessionServices(Container& c) {
    // GameWiring is useful for what its Construct does to the singletons, not as a service that
    // others call. It has to be non-lazy: no binding here asks for it, and until it is built the
    // profile and the inventory are not linked.
    c.Bind<GameWiring>().AsSingleNonLazy();
    c.Bind<Session::ISessionProfile>().To<ProfileSessionAdapter>().AsSingle();
    c.Bind<Session::ISessionInventory>().To<InventorySessionAdapter>().AsSingle();
    c.Bind<Session::ISessionProduction>().To<ProductionSessionAdapter>().AsSingle();
    c.Bind<Session::IModificationBoosts>().To<ModificationBoostsAdapter>().AsSingle();
    c.Bind<Session::ISessionEvents>().To<AnalyticsSessionEvents>().AsSingle();
    // Start-up's server road; the choice between local and remote progress
    // stays behind the remote-progress loader.
    c.Bind<Session::IServerSync>().To<Network::ServerProgressSync>().AsSingle();
    // Bound under its own type and the interface together, so code that asks for either one gets
    // the same object.
    c.Bind<engine::sdk::LocalDeepLinks>().WithInterfaces<engine::sdk::IDeepLinks>().AsSingle();

    // The main screen's parts are objects of the game scene (BuildGameScene).
    c.Bind<Session::IPopupsController>().To<ScenePopupsController>().AsSingle();
    // The host, the navigation panel, the tab buttons and the top bar are bound to adapters here,
    // before the scene objects they stand for are built in BuildGameScene.
    c.Bind<Session::IWindowHost>().To<SceneWindowHost>().AsSingle();
    c.Bind<Session::INavigationPanel>().To<SceneNavigationPanel>().AsSingle();
    c.Bind<Session::ITabButtons>().To<SceneTabButtons>().AsSingle();
    c.Bind<Session::ITopBar>().To<SceneTopBar>().AsSingle();
    c.Bind<IUiSound>().To<AppAudioUiSound>().AsSingle();
    c.Bind<IHomeProfile>().To<HomeProfileAdapter>().AsSingle();
    c.Bind<Session::IAppAudio>().To<AppAudio>().AsSingle();
    // What the legacy window hands each ExploreNewContinent it makes.
    c.Bind<ILegacySession>().To<LegacySessionAdapter>().AsSingle();
    c.Bind<Session::IMobileAds>().To<Session::StandInMobileAds>().AsSingle();
    BindScreenServices(c);
    BindShopServices(c);
}

// Registered by Compose as a hook of the game scene and run with that scene. The session objects
// come first and do not depend on the screen; the panels come last because they are installed on
// the object that BuildMainScreen returns.
void CompositionRoot::BuildGameScene(engine::Scene& scene) {
    scene.CreateGameObject("Timer").AddComponent<Timer>();
    scene.CreateGameObject("AutoFunctionsBehaviour").AddComponent<AutoFunctionsBehaviour>();
    scene.CreateGameObject("App").AddComponent<App>();
    // Puts the MerchantManager on its own object, after the Timer.
    AddEconomySceneObjects(scene);
    scene.CreateGameObject("Trader").AddComponent<Trader>();
    scene.CreateGameObject("AppAudioSource").AddComponent<AppAudioSource>();
    // A null screen skips the quests window, the resources panel, the tutorial overlay and the
    // boost marks together. The objects created above stay, so the session still has its App and
    // Timer without an interface.
    if (engine::GameObject* screen = BuildMainScreen()) {
        InstallQuestsWindow(*screen);
        InstallResourcesPanel(*screen);
        InstallTutorialOverlay(*screen);
        LinkBoostMarks();
    }
}

// Finds the scene name by loading the level registry on each call; nothing is cached. If "Main"
// has the ScenePath "Harbour" the result is "Harbour". If the registry does not load, has no
// "Main" row or gives it an empty path, the result is DefaultGameScene, "Game".
std::string CompositionRoot::GameSceneName(const std::filesystem::path& configFolder) {
    // An empty folder picks the loader's default constructor, which reads the shipped registries,
    // instead of passing on an empty path.
    const Config::RegistryLoader loader =
        configFolder.empty() ? Config::RegistryLoader() : Config::RegistryLoader(configFolder);
    std::unique_ptr<Config::LevelRegistry> levels = loader.Load<Config::LevelRegistry>();
    if (levels) {
        if (const Data::LevelData* main = levels->GetById("Main"); main && !main->ScenePath.empty()) {
            // Returned by value, because the registry that was loaded for this call is destroyed
            // on return.
            return main->ScenePath;
        }
    }
    return DefaultGameScene;
}

// Must finish before the bootstrap starts. It stores functions and names in the table and the
// scene hooks; the services and scene objects themselves are made later, when those functions run.
void CompositionRoot::Compose(Bootstrap::GameBootstrap& bootstrap, const std::filesystem::path& configFolder) {
    KeepKeepersLinked();
    Bootstrap::BindingTable& table = bootstrap.Table();
    // The backend client, the login and the scene flow (the backend client
    // runs offline while its settings name no address).
    Network::ProvideNetworkBindings(table);
    // Provide is given a slot name and a function. The rows added with Add further down also spell
    // out their installer and step.
    table.Provide("DataManager", BindDataManager);
    table.Provide("SavePlayerDataRule", BindSavePlayerDataRule);
    ProvideHeirloomBindings(table);
    ProvideProgressBindings(table);
    ProvideChestBindings(table);
    ProvideSettingsBindings(table);
    // The pre-game scene's presenter and the intro, which lead to the game scene.
    SceneFlow::AddSceneFlowObjects(bootstrap);
    AddIntroScene(bootstrap);
    // The pre-game scene's sign-in component starts every run as a guest; the platform sign-in is the player's choice.
    bootstrap.AddToScene(std::string(Bootstrap::GameBootstrap::PreGameScene), [](engine::Scene& scene) {
        scene.CreateGameObject("PreGameScene").AddComponent<PreGameScene>();
    });
    // Without BRAMBLEHOLT_DEV_TOOLS this call and the next have empty bodies, so no build check is
    // needed here.
    AddDeveloperScenes(bootstrap);
    // The same configFolder has to go into each GameSceneName call in this method. With different
    // folders the cheat key, the services, the support hooks and the session objects could end up
    // on different scenes.
    AddDeveloperCheatKey(bootstrap, GameSceneName(configFolder));
    // The analytics sinks and their dispatcher, ads, the store and local notifications.
    ProvideServicesBindings(bootstrap, GameSceneName(configFolder));
    // Achievements, leaderboards, the support desk and the bug-report mailer.
    ProvideSupportBindings(bootstrap, GameSceneName(configFolder));
    // The session and economy rows share the MainInstaller and its NeighbourServices step and
    // differ in their name, "App" or "Economy".
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "App", BindSessionServices});
    KeepEconomyKeepersLinked();
    table.Add({"MainInstaller", std::string(Bootstrap::Steps::NeighbourServices), "Economy", BindEconomyServices});
    // Battles, expeditions and sea expansion.
    KeepCombatKeepersLinked();
    ProvideCombatBindings(table);
    // The tutorial, its overlay and the intro.
    ProvideTutorialBindings(table);
    // Only stores the function; the game scene's objects are created when it is called with the
    // scene.
    bootstrap.AddToScene(GameSceneName(configFolder), BuildGameScene);
}

}  // namespace Game
