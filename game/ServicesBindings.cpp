/*
 * Supplies the container bindings for analytics, ads, the store and local notifications, using
 * local or recording platforms where a phone would have real SDKs. ProvideServicesBindings puts
 * one function per named slot into the bootstrap table; each function binds its handler together
 * with the platform the handler needs. Objects are built later inside the factories, which resolve
 * their dependencies from the container, so those must be bound by then. Platforms shared by
 * several slots are bound behind a check, whichever slot comes first.
 */
#include "game/ServicesBindings.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/di/Container.h"
#include "engine/di/SignalBus.h"
#include "engine/sdk/HouseAd.h"
#include "engine/sdk/ISocialNetworkLogin.h"
#include "engine/sdk/ISocialSdk.h"
#include "engine/sdk/LocalAdsPlatform.h"
#include "engine/sdk/LocalStorePlatform.h"
#include "engine/sdk/RecordingAnalyticsPlatform.h"
#include "engine/sdk/RecordingLocalNotifications.h"
#include "framework/bootstrap/BindingTable.h"
#include "framework/bootstrap/GameBootstrap.h"
#include "framework/config/AdsRegistry.h"
#include "framework/config/AdsSettings.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/config/AppLovinSettingsRegistry.h"
#include "framework/config/DebugSettings.h"
#include "framework/config/IAPSettingsRegistry.h"
#include "framework/config/NetworkSettings.h"
#include "framework/config/RegistryLoader.h"
#include "framework/context/CheckInternetConnectionService.h"
#include "framework/session/IPopupsController.h"
#include "persistence/analytics/NetworkEventController.h"
#include "persistence/network/INetworkDataService.h"
#include "services/ads/AppLovinHandler.h"
#include "game/ScreenBindings.h"
#include "services/ads/TesselAdsHandler.h"
#include "services/analytics/BackendAnalyticsHandler.h"
#include "services/analytics/SdkAnalyticsHandlers.h"
#include "services/iap/ApplyIAPPurhcaseGameRule.h"
#include "services/iap/Purchaser.h"
#include "services/push/AndroidPushNotificationHandler.h"
#include "services/push/LocalPushNotificationInstaller.h"

namespace Game {

namespace {

using engine::di::Container;

// ---- analytics

void BindAnalyticsPlatform(Container& c) {
    // Each analytics sink's slot calls this function, so the check keeps the platform from being
    // bound twice. It covers the social SDK below as well: whoever binds another analytics
    // platform beforehand must also bind ISocialSdk, because the Facebook factory resolves it.
    if (c.HasBinding<engine::sdk::IAnalyticsPlatform>()) return;
    c.Bind<engine::sdk::RecordingAnalyticsPlatform>()
        .WithInterfaces<engine::sdk::IAnalyticsPlatform>()
        .FromFactory([](Container& from) {
            auto platform = std::make_unique<engine::sdk::RecordingAnalyticsPlatform>();
            // Taken from the registry once, when the platform is created; a later change of the
            // setting does not reach it through here.
            platform->SetLogCalls(from.Resolve<Config::AnalyticsRegistry>().VerboseLog());
            return platform;
        })
        .AsSingle();
    c.Bind<engine::sdk::LocalSocialSdk>().WithInterfaces<engine::sdk::ISocialSdk>().AsSingle();
}

// Serves the sinks whose constructor takes the registry, the signal bus, the debug settings and
// the platform, in that order. A sink with other needs, such as the Facebook one, has its own
// function.
template <typename Sink>
void BindSdkSink(Container& c) {
    BindAnalyticsPlatform(c);
    c.Bind<Sink>()
        .FromFactory([](Container& from) {
            // The debug settings are looked up with TryResolve because they are optional; the
            // other three are required.
            return std::make_unique<Sink>(from.Resolve<Config::AnalyticsRegistry>(), from.Resolve<engine::di::SignalBus>(),
                                          from.TryResolve<Data::DebugSettings>(),
                                          from.Resolve<engine::sdk::IAnalyticsPlatform>());
        })
        .AsSingleNonLazy();
}

// The pre-game scene's social login goes through the social network's sink.
class FacebookSocialLogin final : public engine::sdk::ISocialNetworkLogin {
public:
    // Holds a plain reference and owns nothing, so the handler must outlive this object. Both are
    // single instances of the same container.
    explicit FacebookSocialLogin(Analytics::FacebookHandler& facebook) : facebook(facebook) {}
    void LogIn(std::function<void(bool success)> callback) override { facebook.LogIn(std::move(callback)); }

private:
    Analytics::FacebookHandler& facebook;
};

// Separate from BindSdkSink because this sink also takes the social SDK and a platform flag, and
// because the login binding below depends on it.
void BindFacebookHandler(Container& c) {
    BindAnalyticsPlatform(c);
    c.Bind<Analytics::FacebookHandler>()
        .FromFactory([](Container& from) {
            // No phone platform here: its app events stay off, as on any desktop.
            return std::make_unique<Analytics::FacebookHandler>(
                from.Resolve<Config::AnalyticsRegistry>(), from.Resolve<engine::di::SignalBus>(),
                from.TryResolve<Data::DebugSettings>(), from.Resolve<engine::sdk::IAnalyticsPlatform>(),
                from.Resolve<engine::sdk::ISocialSdk>(), false);
        })
        .AsSingleNonLazy();
    c.Bind<engine::sdk::ISocialNetworkLogin>()
        .FromFactory([](Container& from) {
            // Resolves the handler bound above instead of making a second one, so the login and
            // the analytics events go through the same object. The explicit unique_ptr of the
            // interface gives the factory the bound type as its return type.
            return std::unique_ptr<engine::sdk::ISocialNetworkLogin>(
                std::make_unique<FacebookSocialLogin>(from.Resolve<Analytics::FacebookHandler>()));
        })
        .AsSingle();
}

// This sink takes the network data service in place of an SDK platform, so BindAnalyticsPlatform
// is not called here.
void BindBackendAnalyticsHandler(Container& c) {
    c.Bind<Analytics::BackendAnalyticsHandler>()
        .FromFactory([](Container& from) {
            return std::make_unique<Analytics::BackendAnalyticsHandler>(from.Resolve<Network::INetworkDataService>(),
                                                                        from.Resolve<Config::AnalyticsRegistry>(),
                                                                        from.Resolve<Config::NetworkSettings>());
        })
        .AsSingleNonLazy();
}

void BindNetworkEventController(Container& c) {
    c.Bind<Network::Events::NetworkEventController>()
        .FromFactory([](Container& from) {
            // Passes the sinks as plain pointers: the container keeps ownership and they must
            // outlive the controller. Each one is fetched with Resolve, so all six sink slots have
            // to be filled before this factory runs. The order of their rows does not matter,
            // because nothing is resolved while binding.
            return std::make_unique<Network::Events::NetworkEventController>(
                from.Resolve<engine::di::SignalBus>(), &from.Resolve<Analytics::BackendAnalyticsHandler>(),
                &from.Resolve<Analytics::FlurryHandler>(), &from.Resolve<Analytics::FacebookHandler>(),
                &from.Resolve<Analytics::TenjinAnalyticsHandler>(), &from.Resolve<Analytics::TesselAnalyticsHandler>(),
                &from.Resolve<Analytics::AppMetricaHandler>(), from.Resolve<Config::NetworkSettings>());
        })
        .AsSingleNonLazy();
}

// ---- ads

bool AdsAvailable(Container& from) {
    // Both services are resolved before the test, so both must be bound even when ads are turned
    // off. The connection is asked only if the settings allow ads.
    Config::AdsSettings& settings = from.Resolve<Config::AdsSettings>();
    Services::CheckInternetConnectionService& connection = from.Resolve<Services::CheckInternetConnectionService>();
    return settings.AdsEnabled() && connection.GetInternetStatus();
}

void BindHouseAd(Container& c) {
    // Both ads slots call this, and whichever runs first makes the binding, so the two ad
    // platforms share one house ad.
    if (c.HasBinding<engine::sdk::IHouseAd>()) return;
    // In the game's look: the popup shade, a parchment card with a royal header, a diamond and a green button.
    c.Bind<engine::sdk::HouseAd>()
        .WithInterfaces<engine::sdk::IHouseAd>()
        .FromFactory([](Container&) {
            return std::make_unique<engine::sdk::HouseAd>(engine::sdk::HouseAdLook{
                "GUI/Common/UiSheet:shade", "GUI/Common/UiSheet:panel", "GUI/Common/UiSheet:panel_royal",
                "GUI/Common/UiSheet:button_green", "Icons/diamond"});
        })
        .AsSingle();
}

void BindTesselAdsHandler(Container& c) {
    BindHouseAd(c);
    c.Bind<engine::sdk::LocalEngineAds>()
        .WithInterfaces<engine::sdk::IEngineAds>()
        .FromFactory([](Container& from) {
            // The lambda asks again at each call, so a lost connection or a changed setting counts
            // at once. It refers to the container itself, which must therefore outlive the ads
            // object.
            return std::make_unique<engine::sdk::LocalEngineAds>(from.Resolve<engine::sdk::IHouseAd>(),
                                                                 [&from] { return AdsAvailable(from); });
        })
        .AsSingle();
    c.Bind<TesselAdsHandler>().AsSingleNonLazy();
}

void BindAppLovinHandler(Container& c) {
    BindHouseAd(c);
    c.Bind<engine::sdk::LocalAdsMediation>()
        .WithInterfaces<engine::sdk::IAdsMediation>()
        .FromFactory([](Container& from) {
            // Same availability rule as the engine ads above, with the same need for the container
            // to stay alive.
            return std::make_unique<engine::sdk::LocalAdsMediation>(from.Resolve<engine::sdk::IHouseAd>(),
                                                                    [&from] { return AdsAvailable(from); });
        })
        .AsSingle();
    c.Bind<AppLovinHandler>().AsSingleNonLazy();
    // Bound in this slot because the adapter depends on the AppLovinHandler bound just above.
    c.Bind<IBoostAds>().To<BoostAdsAdapter>().AsSingle();
}

// ---- the store

// Builds with the developer tools get test purchases signed by the
// development key; others get no store at all.
engine::sdk::LocalStorePlatform::Settings LocalStoreSettings() {
    // Starts with no prices and no key; a build without the developer tools returns it as it is.
    engine::sdk::LocalStorePlatform::Settings settings;
#ifdef BRAMBLEHOLT_DEV_TOOLS
    const std::filesystem::path folder = Config::RegistryLoader::DefaultFolder() / "dev";
    // The last argument turns parse exceptions off: a missing or malformed file gives a discarded
    // value, which is not an object and ends in the warning below. A valid file holding an array
    // ends there too.
    const nlohmann::json config = nlohmann::json::parse(std::ifstream(folder / "LocalStore.json"), nullptr, false);
    if (!config.is_object()) {
        engine::Debug::LogWarning("[LocalStore] no development store settings: the store is not available");
        return settings;
    }
    if (const auto prices = config.find("Prices"); prices != config.end() && prices->is_object()) {
        for (auto it = prices->begin(); it != prices->end(); ++it) {
            // One malformed entry is skipped and the other products keep their prices.
            if (!it->is_object()) continue;
            // Absent fields take the defaults: an entry with only Amount "1.99" becomes "1.99",
            // "USD" and an empty title. The values must be strings in the file, since value()
            // throws when a key is present with another type, such as a bare number.
            settings.Prices[it.key()] = {it->value("Amount", "0.99"), it->value("Currency", "USD"),
                                         it->value("Title", "")};
        }
    }
    // A bare file name inside the folder: nothing else is read.
    const std::filesystem::path keyName = config.value("SigningKeyFile", "");
    // A path equals its own filename only if it has no folder part: "test.pem" passes, while
    // "keys/test.pem" is compared with "test.pem" and skipped.
    if (!keyName.empty() && keyName == keyName.filename()) {
        std::ifstream key(folder / keyName);
        std::stringstream text;
        // If the file cannot be opened nothing is copied, the key stays empty and the warning
        // below reports it.
        text << key.rdbuf();
        settings.SigningKeyPem = text.str();
    }
    // Covers each way to end without a key: no name given, a name with a folder part, and a
    // missing or empty file. The prices already read stay in the settings.
    if (settings.SigningKeyPem.empty())
        engine::Debug::LogWarning("[LocalStore] no test signing key: the store is not available");
#endif
    return settings;
}

// Binds what a purchase needs from start to grant: the records, the rule that applies a purchase,
// and the store platform. The popups controller is optional for the rule, hence TryResolve.
void BindPurchaseRule(Container& c) {
    c.Bind<Purchasing::ProfileIapPurchaseRecords>().WithInterfaces<Purchasing::IIapPurchaseRecords>().AsSingle();
    c.Bind<ApplyIAPPurhcaseGameRule>()
        .FromFactory([](Container& from) {
            return std::make_unique<ApplyIAPPurhcaseGameRule>(from.Resolve<engine::di::SignalBus>(),
                                                              from.Resolve<Purchasing::IIapPurchaseRecords>(),
                                                              from.TryResolve<Session::IPopupsController>());
        })
        .AsSingleNonLazy();
    // The settings are read inside the factory, so the files are opened when the store is created
    // and not while binding.
    c.Bind<engine::sdk::LocalStorePlatform>()
        .WithInterfaces<engine::sdk::IStorePlatform>()
        .FromFactory([](Container&) { return std::make_unique<engine::sdk::LocalStorePlatform>(LocalStoreSettings()); })
        .AsSingle();
}

// ---- local notifications

void BindPushNotificationHandler(Container& c) {
    // The handler below sees only the ILocalNotifications interface, so another implementation can
    // be bound here without touching it.
    c.Bind<engine::sdk::RecordingLocalNotifications>().WithInterfaces<engine::sdk::ILocalNotifications>().AsSingle();
    c.Bind<Services::PushNotifications::AndroidPushNotificationHandler>()
        .WithInterfaces<Services::PushNotifications::IPushNotificationHandler>()
        .FromFactory([](Container& from) {
            return std::make_unique<Services::PushNotifications::AndroidPushNotificationHandler>(
                from.Resolve<engine::sdk::ILocalNotifications>());
        })
        .AsSingleNonLazy();
}

}  // namespace

// Nothing is resolved here: the functions need a container, which they are given when the table's
// bindings are installed. The slot names are plain strings, so a misspelled one is not caught by
// the compiler.
void ProvideServicesBindings(Bootstrap::GameBootstrap& bootstrap, const std::string& gameScene) {
    Bootstrap::BindingTable& table = bootstrap.Table();
    table.Provide("TenjinAnalyticsHandler", BindSdkSink<Analytics::TenjinAnalyticsHandler>);
    table.Provide("FlurryHandler", BindSdkSink<Analytics::FlurryHandler>);
    table.Provide("FacebookHandler", BindFacebookHandler);
    table.Provide("BackendAnalyticsHandler", BindBackendAnalyticsHandler);
    table.Provide("TesselAnalyticsHandler", BindSdkSink<Analytics::TesselAnalyticsHandler>);
    table.Provide("AppMetricaHandler", BindSdkSink<Analytics::AppMetricaHandler>);
    table.Provide("NetworkEventController", BindNetworkEventController);
    table.Provide("TesselAdsHandler", BindTesselAdsHandler);
    table.Provide("AppLovinHandler", BindAppLovinHandler);
    table.Provide("ApplyIAPPurhcaseGameRule", BindPurchaseRule);
    table.Provide("AndroidPushNotificationHandler", BindPushNotificationHandler);
    table.Provide("LocalPushNotificationInstaller", Services::PushNotifications::LocalPushNotificationInstaller::InstallBindings);
    // The purchaser is a component, so it is created on a scene object instead of being bound in
    // the container like the rest. The callback is tied to gameScene.
    bootstrap.AddToScene(gameScene, [](engine::Scene& scene) { scene.CreateGameObject("Purchaser").AddComponent<Purchaser>(); });
}

}  // namespace Game
