/*
 * Connects interfaces to implementations for the network layer, the login and the scene flow.
 * ProvideNetworkBindings fills named slots of the table with binders; a binder, once run, writes
 * bindings into the container it is given, and the factories among them resolve what they need
 * when an object is built. So a dependency may be bound in another slot, as long as that happens
 * before the factory runs.
 */
#include "persistence/network/NetworkBindings.h"

#include <memory>

#include "engine/di/Container.h"
#include "engine/sdk/LocalPlatformGameServices.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/config/RegistryLoader.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/sceneflow/GameStateService.h"
#include "framework/services/IAchievementsHandler.h"
#include "framework/sceneflow/ILoadingScreen.h"
#include "framework/sceneflow/LevelLoaderService.h"
#include "framework/sceneflow/LoadingScreenView.h"
#include "framework/sceneflow/PreloaderRule.h"
#include "persistence/backend_client/NimbrelService.h"
#include "persistence/network/AnonymousAuth.h"
#include "persistence/network/AuthController.h"
#include "persistence/network/DeviceAuth.h"
#include "persistence/network/DummyAuth.h"
#include "persistence/network/DummyAuthSettings.h"
#include "persistence/network/ForceGameUpdateService.h"
#include "persistence/network/IRemoteProgressLoader.h"
#include "persistence/network/NetworkPreloadSteps.h"
#include "persistence/network/NimbrelNetworkDataService.h"
#include "persistence/network/StandAloneSocialService.h"

namespace Network {

namespace {

using engine::di::Container;
using Utils::InjectionExtensions;
namespace Auth = Services::Authentication;

// A named function in place of a lambda, used as the binder of the first slot below.
void BindNimbrelService(Container& c) {
    c.Bind<TesselClientApi::Nimbrel::NimbrelService>()
        .FromFactory([](Container& container) {
            TesselClientApi::Nimbrel::NimbrelSettings settings;
            // Read when the factory runs, not when the binder does, so the settings registry has
            // to be bound by then.
            settings.ConfigurationUrl = container.Resolve<Config::NimbrelSettingsRegistry>().ConfigUrl();
            return std::make_unique<TesselClientApi::Nimbrel::NimbrelService>(settings);
        })
        .AsSingleNonLazy();
}

}  // namespace

void ProvideNetworkBindings(Bootstrap::BindingTable& table) {
    // The binders capture nothing, so they stay valid after this function has returned.
    table.Provide("NimbrelService", BindNimbrelService);
    table.Provide("AuthController",
                  [](Container& c) { InjectionExtensions::InstallService<Controllers::AuthController>(c); });
    // INetworkDataService derives from IProfileUploadService, yet both are listed, since the
    // container goes by the types it is told: code that needs just the upload can ask for the
    // smaller interface.
    table.Provide("NimbrelNetworkDataService", [](Container& c) {
        InjectionExtensions::InstallService<NimbrelNetworkDataService, INetworkDataService,
                                            ::Data::IProfileUploadService>(c);
    });
    table.Provide("ForceGameUpdateService", [](Container& c) {
        // The popup controller's popup replaces this once it exists.
        c.Bind<IForceGameUpdatePopup>().To<LoggingForceGameUpdatePopup>().AsSingle();
        // Construct takes an IForceGameUpdatePopup, which is why the popup is bound in the same
        // slot.
        InjectionExtensions::InstallService<ForceGameUpdateService>(c);
    });
    table.Provide("LevelLoaderService",
                  [](Container& c) { InjectionExtensions::InstallService<Services::LevelLoaderService>(c); });
    table.Provide("GameStateService", [](Container& c) {
        // Bound with its interface as well, so the scene flow can reach the network's preload
        // steps through IPreloadSteps without naming this class.
        c.Bind<NetworkPreloadSteps>().WithInterfaces<SceneFlow::IPreloadSteps>().AsSingle();
        InjectionExtensions::InstallService<Services::GameStateService>(c);
    });
    table.Provide("PreloaderRule", [](Container& c) {
        // The loading screen's loader shares the rule's slot, so the two are installed together or
        // not at all.
        c.Bind<SceneFlow::ILoadingScreenLoader>().To<SceneFlow::TemplateLoadingScreenLoader>().AsSingle();
        InjectionExtensions::InstallRule<GameRules::PreloaderRule>(c);
    });
    table.Provide("GoogleSocialService", [](Container& c) {
        // This is the one slot here that binds IPlatformGameServices. DummyAuth below looks for it
        // too.
        c.Bind<engine::sdk::IPlatformGameServices>().To<engine::sdk::LocalPlatformGameServices>().AsSingle();
        // A desktop build signs in with the standalone provider; the platform
        // game services still answer who, if anyone, is signed in.
        c.Bind<Auth::StandAloneSocialService>()
            .WithInterfaces<Auth::ISocialGameService>()
            .FromFactory([](Container& container) {
                // No slot here binds IAchievementsHandler, so it must be bound elsewhere before
                // this factory runs.
                return std::make_unique<Auth::StandAloneSocialService>(container.Resolve<Auth::IAchievementsHandler>());
            })
            .AsSingle();
    });
    table.Provide("DeviceAuth", [](Container& c) {
        // Bound without WithInterfaces, unlike the standalone provider: code asks for DeviceAuth
        // by its own type, and ISocialGameService keeps a single binding here. The same holds for
        // the two providers below.
        c.Bind<Auth::DeviceAuth>().FromFactory([](Container&) { return std::make_unique<Auth::DeviceAuth>(); })
            .AsSingleNonLazy();
    });
    table.Provide("AnonymousAuth", [](Container& c) {
        c.Bind<Auth::AnonymousAuth>().FromFactory([](Container&) { return std::make_unique<Auth::AnonymousAuth>(); })
            .AsSingleNonLazy();
    });
    table.Provide("DummyAuth", [](Container& c) {
        // Loaded while the binder runs, so the settings are in place before the factory below asks
        // for them.
        c.Bind<Config::DummyAuthSettings>().FromInstance(Config::RegistryLoader().Load<Config::DummyAuthSettings>());
        c.Bind<Auth::DummyAuth>()
            .FromFactory([](Container& container) {
                // DummyAuth keeps references to the signal bus and the settings, so both must
                // outlive it. The platform is optional: TryResolve fits the constructor's pointer,
                // which may be null, and the player's name then stays empty.
                return std::make_unique<Auth::DummyAuth>(container.Resolve<engine::di::SignalBus>(),
                                                         container.Resolve<Config::DummyAuthSettings>(),
                                                         container.TryResolve<engine::sdk::IPlatformGameServices>());
            })
            .AsSingleNonLazy();
    });
}

}  // namespace Network
