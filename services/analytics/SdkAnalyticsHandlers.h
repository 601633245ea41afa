#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/rx/Subject.h"
#include "persistence/network/ISocialGameService.h"
#include "services/analytics/AbstractAnalyticsHandler.h"

namespace engine::sdk {
class ISocialSdk;
}
namespace Signals {
struct AnalyticsSignals;
}

namespace Analytics {

// Events by their text with the parameters their own class adds; store
// purchases as payments.
class FlurryHandler final : public AbstractAnalyticsHandler {
public:
    FlurryHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& signalBus,
                  Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform);
    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) override;

private:
    std::string _apiKey;
    bool _initialized = false;
    std::string _userId;
    engine::di::ScopedSignalSubscription purchaseSubscription;
};

// Install attribution: events by name; store purchases as transactions with
// their receipt.
class TenjinAnalyticsHandler final : public AbstractAnalyticsHandler {
public:
    static constexpr const char* DeepLink = "tesseldl://brambleholt";
    TenjinAnalyticsHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& signalBus,
                           Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform);
    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) override;

private:
    engine::di::ScopedSignalSubscription purchaseSubscription;
};

// The engine's analytics: custom events by name; the store's products as transactions.
class TesselAnalyticsHandler final : public AbstractAnalyticsHandler {
public:
    TesselAnalyticsHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& signalBus,
                           Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform);
    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) override;

private:
    engine::di::ScopedSignalSubscription purchaseSubscription;
};

class AppMetricaHandler final : public AbstractAnalyticsHandler {
public:
    // The parts of a store receipt the revenue report takes.
    struct Receipt {
        std::string Store;
        std::string TransactionID;
        std::string Payload;
    };
    struct PayloadAndroid {
        std::string Json;
        std::string Signature;
    };

    AppMetricaHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& signalBus,
                      Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform);
    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) override;
    // Member names are matched ignoring case ("json" and "Json").
    static std::optional<PayloadAndroid> ReadPayload(const std::string& receipt);

private:
    std::string _apiKey;
    std::string _userId;
    engine::di::ScopedSignalSubscription purchaseSubscription;
};

// The social network: its login for the pre-game scene, app events on mobile
// platforms only, and store purchases.
class FacebookHandler final : public AbstractAnalyticsHandler, public Services::Authentication::IAuthProvider {
public:
    FacebookHandler(Config::AnalyticsRegistry& registry, engine::di::SignalBus& signalBus,
                    Data::DebugSettings* debugSettings, engine::sdk::IAnalyticsPlatform& platform,
                    engine::sdk::ISocialSdk& sdk, bool mobilePlatform);

    const std::optional<Services::Authentication::SocialUser>& User() const override { return _user; }
    void Initialize() override;
    // The callback gets true only for a login that succeeded.
    void LogIn(Services::Authentication::ISocialGameService::LogInCallback callback) override;
    void LogOut() override;
    void SendEvent(std::shared_ptr<Network::Events::GameEvent> eventItem) override;

    bool IsReady() const;
    bool IsInitialized() const;
    bool IsAuthorized() const;
    const std::string& Token() const { return _token; }
    Services::Authentication::AuthSystem AuthSystem() const { return Services::Authentication::AuthSystem::google; }
    void ApplyIDFAStatus() {}
    void TrySendEventsFromBuffer() {}

    // Every line the sink logs, for a test screen.
    engine::Subject<std::string> LogObservable;

private:
    void Log(const std::string& text);

    engine::sdk::ISocialSdk& sdk;
    bool mobilePlatform;
    std::vector<std::string> _permissions{"public_profile", "email"};
    std::string _accessToken;
    std::vector<std::function<void()>> onInitialized;
    bool isInitializingNow = false;
    std::string _token;
    std::optional<Services::Authentication::SocialUser> _user;
    engine::di::ScopedSignalSubscription startSubscription;
    engine::di::ScopedSignalSubscription purchaseSubscription;
    engine::di::ScopedSignalSubscription activateSubscription;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
};

}  // namespace Analytics
