#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/di/SignalBus.h"
#include "framework/config/AnalyticsRegistry.h"
#include "framework/services/IAnalyticsHandler.h"
#include "framework/signals/SignalPayloads.h"

namespace engine::sdk {
class IAnalyticsPlatform;
}
namespace Data {
class DebugSettings;
}
namespace Network::Events {
class GameEvent;
}

namespace Analytics {

// The common part of the sinks that talk to outside analytics services: the
// allowed list of the sink's registry row, the tester exclusion and the
// sink's log lines. Private members (the device id, a purchase's account id,
// receipt and transaction id) never go into a generic parameter map or a log
// line; calls that need them take them by name.
class AbstractAnalyticsHandler : public IAnalyticsHandler {
public:
    AbstractAnalyticsHandler(Config::AnalyticsRegistry& analyticsRegistry, Config::AnalyticsPlatform analyticsPlatform,
                             engine::di::SignalBus& signalBus, Data::DebugSettings* debugSettings,
                             engine::sdk::IAnalyticsPlatform& platform);
    ~AbstractAnalyticsHandler() override = default;

    bool IsEventAllowed(const Network::Events::GameEvent* baseEvent) const;
    void SetIsTestUser(TesselClientApi::Nimbrel::Accounts::Role role);
    bool CanSendAnyEvent() const { return !_isThisTestUser; }
    void Save() override {}

    // Members that are for the backend alone.
    static bool IsPrivateMember(std::string_view name);

    bool ShowDebug = false;
    // Empty: every event passes.
    std::vector<std::string> AllowedEvents;
    Config::PlatformInfo PlatformInfo;

protected:
    void LogInfo(const std::string& message) const;
    void LogWarning(const std::string& message) const;
    // One call into this sink's SDK.
    void Record(std::string kind, std::string name, std::vector<std::pair<std::string, std::string>> params = {});
    // "name: value, " for each non-empty public member that is not private.
    static std::string PropertiesLog(const Network::Events::GameEvent& event);
    std::string PlatformName() const { return Config::ToString(platform); }

    Config::AnalyticsRegistry& AnalyticsRegistry;
    engine::di::SignalBus& signalBus;
    engine::sdk::IAnalyticsPlatform& analyticsPlatform;

private:
    Config::AnalyticsPlatform platform;
    bool _isThisTestUser = false;
    Data::DebugSettings* _debugSettings = nullptr;
    engine::di::ScopedSignalSubscription roleSubscription;
};

}  // namespace Analytics
