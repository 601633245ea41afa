/*
 * Gives analytics sinks their shared filter, logging and way into the platform SDK. The
 * constructor reads the sink's settings once from the registry and then follows role changes
 * through a signal, which switch the tester flag. Filtering and recording are separate steps:
 * Record passes on what it is given, so a sink has to ask IsEventAllowed or CanSendAnyEvent first.
 */
#include "services/analytics/AbstractAnalyticsHandler.h"

#include <array>

#include "engine/core/Debug.h"
#include "engine/sdk/IAnalyticsPlatform.h"
#include "framework/signals/NetworkSignals.h"
#include "persistence/analytics/Extensions.h"
#include "persistence/analytics/GameEvent.h"
#include "persistence/backend_client/DeviceLoginModel.h"

namespace Analytics {

using Network::Events::Extensions;

// Two names cross over here. The parameter analyticsPlatform is the enum and fills the member
// platform, while the parameter platform is the SDK interface and fills the member
// analyticsPlatform. In the body the bare names mean the parameters; PlatformName() reads the enum
// member, already set by then.
AbstractAnalyticsHandler::AbstractAnalyticsHandler(Config::AnalyticsRegistry& analyticsRegistry,
                                                   Config::AnalyticsPlatform analyticsPlatform,
                                                   engine::di::SignalBus& signalBus,
                                                   Data::DebugSettings* debugSettings,
                                                   engine::sdk::IAnalyticsPlatform& platform)
    : AnalyticsRegistry(analyticsRegistry),
      signalBus(signalBus),
      analyticsPlatform(platform),
      platform(analyticsPlatform),
      _debugSettings(debugSettings) {
    ShowDebug = analyticsRegistry.VerboseLog();
    const Config::PlatformInfo* row = analyticsRegistry.GetById(PlatformName());
    // Without a row, PlatformInfo keeps its default values.
    if (row) PlatformInfo = *row;
    AllowedEvents = analyticsRegistry.AllowedEvents(analyticsPlatform);
    // Kept as a member because the lambda holds this and has to follow the handler's lifetime.
    roleSubscription = engine::di::ScopedSignalSubscription(
        signalBus.Subscribe<Signals::NetworkSignals::SetUserRole>(
            [this](const Signals::NetworkSignals::SetUserRole& signal) { SetIsTestUser(signal.UserRole); }));
    // Asked once so that a missing key is reported at start; the key is not logged.
    (void)analyticsRegistry.SDKKey(analyticsPlatform);
    if (row && !row->Events.has_value())
        engine::Debug::LogError("There is no allowed events for " + PlatformName() + ". Add it to Analytics Registry!");
}

bool AbstractAnalyticsHandler::IsEventAllowed(const Network::Events::GameEvent* baseEvent) const {
    // Comes before the empty list check, so a tester is shut out even where the list lets
    // everything pass.
    if (_isThisTestUser) return false;
    if (AllowedEvents.empty()) return true;
    // Reached only with a filled list. With an empty one a null event has already passed, so true
    // does not mean the pointer is set.
    if (!baseEvent) return false;
    const std::string name = Extensions::GetEventName(*baseEvent);
    for (const std::string& allowed : AllowedEvents)
        if (allowed == name) return true;
    return false;
}

void AbstractAnalyticsHandler::SetIsTestUser(TesselClientApi::Nimbrel::Accounts::Role role) {
    // The latest signal decides: any role other than Tester turns sending on again.
    _isThisTestUser = role == TesselClientApi::Nimbrel::Accounts::Role::Tester;
}

bool AbstractAnalyticsHandler::IsPrivateMember(std::string_view name) {
    // UserId: a quest event carries the device id under that name.
    static constexpr std::array<std::string_view, 5> names{"DeviceId", "AccountId", "TransactionId", "Receipt", "UserId"};
    // An exact match, case included; names not found here are still put to the backend-only check.
    for (std::string_view privateName : names)
        if (privateName == name) return true;
    return Extensions::IsBackendOnly(name);
}

void AbstractAnalyticsHandler::LogInfo(const std::string& message) const {
    if (ShowDebug) engine::Debug::Log("[" + PlatformName() + "AnalyticsHandler] " + message);
}

void AbstractAnalyticsHandler::LogWarning(const std::string& message) const {
    // Warnings follow the verbose switch too, unlike the constructor's error about a missing event
    // list.
    if (ShowDebug) engine::Debug::LogWarning("[" + PlatformName() + "AnalyticsHandler] " + message);
}

void AbstractAnalyticsHandler::Record(std::string kind, std::string name,
                                      std::vector<std::pair<std::string, std::string>> params) {
    analyticsPlatform.Record({PlatformName(), std::move(kind), std::move(name), std::move(params)});
}

std::string AbstractAnalyticsHandler::PropertiesLog(const Network::Events::GameEvent& event) {
    std::string out;
    for (const auto& [name, value] : Extensions::GetDictionary(event, true)) {
        // Drops members without a value, with an empty one, or with a private name. A single
        // member Level of 3 gives "Level: 3, " plus the closing space.
        if (!value || value->empty() || IsPrivateMember(name)) continue;
        out += name + ": " + *value + ", ";
    }
    return out + " ";
}

}  // namespace Analytics
