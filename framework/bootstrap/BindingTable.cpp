/*
 * Holds the ordered list of what the game's installers bind, and runs it step by step against a
 * dependency injection container. Game builds a table from GameSlots, where a slot pairs a step
 * and a class name with a binder that may be empty. Provide fills or replaces a binder by class
 * name, Install runs the binders of one step, and Find and Unbound inspect the table. Provide has
 * to come before Install for the slot's step, since a later change does not reach a container that
 * is already bound.
 */
#include "framework/bootstrap/BindingTable.h"

#include <utility>

#include "engine/core/Debug.h"
#include "engine/di/Container.h"
#include "framework/bootstrap/InjectionExtensions.h"
#include "framework/config/NetworkSettings.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/context/GameContext.h"
#include "framework/context/IInternetReachability.h"
#include "framework/helpers/ScreenshotRecorder.h"
#include "framework/services/EngineScreenCapture.h"
#include "framework/services/ExternalStandIns.h"
#include "framework/services/TutorialStandIns.h"
#include "framework/signals/InstallSignals.h"
#include "framework/time/InstallTimeService.h"
#include "framework/util/ConditionsFactory.h"

namespace Bootstrap {

namespace {

using Utils::InjectionExtensions;

void BindSignalBus(engine::di::Container& container) { Signals::InstallSignals(container); }

// One slot covers two bindings, the interface and the service. A binder given later through
// Provide replaces both, so it must bind IInternetReachability itself if that is still needed.
void BindCheckInternetConnectionService(engine::di::Container& container) {
    container.Bind<Services::IInternetReachability>().To<Services::DeviceInternetReachability>().AsSingle();
    InjectionExtensions::InstallService<Services::CheckInternetConnectionService>(container);
}

void BindScreenshotRecorder(engine::di::Container& container) {
    container.Bind<Helpers::IScreenCapture>().To<Services::EngineScreenCapture>().AsSingle();
    InjectionExtensions::InstallService<Helpers::ScreenshotRecorder>(container);
}

// The slots in installation order. A later subsystem fills its class's slot
// with BindingTable::Provide; a class that exists now is bound right here.
std::vector<BindingTable::Slot> GameSlots() {
    // The installer name is only stored in the slot. Install goes by the step alone, so two
    // installers sharing a step name would be bound in the same pass.
    const std::string core = "CoreInstaller";
    const std::string social = "SocialInstaller";
    const std::string main = "MainInstaller";
    const std::string registry = "RegistryInstaller";
    // Leaving out bind gives an empty binder: the slot keeps its place in the order, Install
    // passes over it and Unbound reports it, as for "DataManager".
    auto slot = [](const std::string& installer, std::string_view step, std::string className,
                   BindingTable::Binder bind = {}) {
        return BindingTable::Slot{installer, std::string(step), std::move(className), std::move(bind)};
    };
    // Order counts within a step: Install runs matching slots from top to bottom. Between steps it
    // is the order of the caller's Install calls that decides, whatever the position in this list.
    return {
        slot(core, Steps::InstallSignals, "SignalBus", BindSignalBus),

        slot(core, Steps::InstallServices, "CheckInternetConnectionService", BindCheckInternetConnectionService),
        slot(core, Steps::InstallServices, "NimbrelService"),
        slot(core, Steps::InstallServices, "AuthController"),
        slot(core, Steps::InstallServices, "GameContext",
             [](engine::di::Container& c) { InjectionExtensions::InstallService<Services::GameContext>(c); }),
        slot(core, Steps::InstallServices, "LevelLoaderService"),
        slot(core, Steps::InstallServices, "NimbrelNetworkDataService"),
        slot(core, Steps::InstallServices, "ForceGameUpdateService"),
        slot(core, Steps::InstallServices, "TesselAdsHandler"),
        slot(core, Steps::InstallServices, "ChestRepository"),
        slot(core, Steps::InstallServices, "HeirloomRepository"),
        slot(core, Steps::InstallServices, "HeirloomSlotService"),
        slot(core, Steps::InstallServices, "NetworkEventController"),
        slot(core, Steps::InstallServices, "DataManager"),
        slot(core, Steps::InstallServices, "UserReportingService"),

        slot(core, Steps::InstallTimeService, "TimeService", [](engine::di::Container& c) { InstallTimeService(c); }),

        slot(core, Steps::InstallHandlers, "ZendeskHandler"),
        slot(core, Steps::InstallHandlers, "ScreenshotRecorder", BindScreenshotRecorder),
        slot(core, Steps::InstallHandlers, "AppLovinHandler"),

        slot(core, Steps::InstallDataAdapters, "HeirloomDataAdapter"),

        slot(core, Steps::InstallAnalytics, "TenjinAnalyticsHandler"),
        slot(core, Steps::InstallAnalytics, "FlurryHandler"),
        slot(core, Steps::InstallAnalytics, "FacebookHandler"),
        slot(core, Steps::InstallAnalytics, "BackendAnalyticsHandler"),
        slot(core, Steps::InstallAnalytics, "TesselAnalyticsHandler"),
        slot(core, Steps::InstallAnalytics, "AppMetricaHandler"),
        slot(core, Steps::InstallAnalytics, "GameStateService"),

        // No kind of goal is bound yet, so the factory has no lookup and says so when asked.
        slot(core, Steps::InstallFactories, "ConditionsFactory",
             [](engine::di::Container& c) { c.Bind<Conditions::ConditionsFactory>().AsSingle(); }),
        slot(core, Steps::InstallFactories, "HeirloomBuilder"),
        slot(core, Steps::InstallFactories, "HeirloomViewFactory"),
        slot(core, Steps::InstallFactories, "HeirloomRewardFactory"),

        slot(core, Steps::InstallRules, "PreloaderRule"),
        slot(core, Steps::InstallRules, "SavePlayerDataRule"),
        slot(core, Steps::InstallRules, "OpenChestGameRule"),
        slot(core, Steps::InstallRules, "ChestUpdateGameRule"),
        slot(core, Steps::InstallRules, "GenerateHeirloomGameRule"),
        slot(core, Steps::InstallRules, "AssignHeirloomGameRule"),
        slot(core, Steps::InstallRules, "UpgradeHeirloomGameRule"),
        slot(core, Steps::InstallRules, "SellHeirloomGameRule"),
        slot(core, Steps::InstallRules, "ApplyIAPPurhcaseGameRule"),
        slot(core, Steps::InstallRules, "SocialAchievementGameRule"),

        // Until the platform handler exists, a stand-in answers the interface.
        slot(core, Steps::BindServicesToInterfaces, "AndroidPushNotificationHandler",
             [](engine::di::Container& c) {
                 InjectionExtensions::BindServiceToInterface<
                     Services::PushNotifications::IPushNotificationHandler,
                     Services::PushNotifications::StandInPushNotificationHandler>(c);
             }),

        slot(social, Steps::PlatformServices, "PlayMarketAchievementsHandler",
             [](engine::di::Container& c) {
                 // The binding is made for the interface, so a handler given through Provide has
                 // to be bound to IAchievementsHandler too, or code asking for that would find
                 // nothing.
                 c.Bind<Services::Authentication::IAchievementsHandler>()
                     .To<Services::Authentication::StandInAchievementsHandler>()
                     .AsSingle();
             }),
        slot(social, Steps::PlatformServices, "GoogleSocialService"),
        slot(social, Steps::CommonServices, "DeviceAuth"),
        slot(social, Steps::CommonServices, "AnonymousAuth"),
        slot(social, Steps::CommonServices, "DummyAuth"),
        slot(social, Steps::CommonServices, "LeaderboardsHandler"),

        // The whole local-notification installer: pool, service, scheduling rule, data handlers.
        slot(main, Steps::LocalNotifications, "LocalPushNotificationInstaller"),

        // What App calls of the tutorial; stand-ins until the tutorial exists.
        slot(main, Steps::NeighbourServices, "Tutorial",
             [](engine::di::Container& c) { c.Bind<Services::ITutorial>().To<Services::StandInTutorial>().AsSingle(); }),
        slot(main, Steps::NeighbourServices, "OverlayControl",
             [](engine::di::Container& c) {
                 c.Bind<Services::IOverlayControl>().To<Services::StandInOverlayControl>().AsSingle();
             }),

        // Built from ViewConfig's template once the UI layer can instantiate it.
        slot(registry, Steps::RegistryView, "WhiteOutCanvas",
             [](engine::di::Container& c) { c.Bind<View::IWhiteOutCanvas>().To<View::StandInWhiteOutCanvas>().AsSingle(); }),
    };
}

}  // namespace

// Each call builds a separate table, so a binder provided to one table does not show in another.
BindingTable BindingTable::Game() {
    BindingTable table;
    table.slots = GameSlots();
    return table;
}

bool BindingTable::Provide(std::string_view className, Binder binder) {
    // An empty binder is refused, so this call can fill or replace a slot but cannot clear one.
    if (!binder) {
        engine::Debug::LogError("[Bootstrap] no binder given for " + std::string(className) + "; nothing changed");
        return false;
    }
    for (Slot& slot : slots) {
        // The first match ends the search; class names are distinct in the game's list, and the
        // comparison is exact, case included.
        if (slot.ClassName == className) {
            slot.Bind = std::move(binder);
            return true;
        }
    }
    engine::Debug::LogError("[Bootstrap] the installers bind no class named " + std::string(className) +
                            "; nothing changed");
    return false;
}

// An unknown step, or one whose slots are all empty, binds nothing and reports nothing. No record
// is kept of what has run, so calling this twice for a step runs its binders twice.
void BindingTable::Install(std::string_view step, engine::di::Container& container) const {
    for (const Slot& slot : slots) {
        if (slot.Step == step && slot.Bind) slot.Bind(container);
    }
}

// The pointer refers into slots, so it lasts only while the table does and the vector is not
// resized or reassigned. Provide changes binders in place and leaves it valid.
const BindingTable::Slot* BindingTable::Find(std::string_view className) const {
    for (const Slot& slot : slots) {
        if (slot.ClassName == className) return &slot;
    }
    return nullptr;
}

// Names come in table order; with every slot bound the list is empty.
std::vector<std::string> BindingTable::Unbound() const {
    std::vector<std::string> names;
    for (const Slot& slot : slots) {
        if (!slot.Bind) names.push_back(slot.ClassName);
    }
    return names;
}

}  // namespace Bootstrap
