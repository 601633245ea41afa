/*
 * Holds the network settings that Describe opens to the loader and the getters hand to services.
 * Offline mode and the check period can also be changed at run time, and
 * CheckInternetConnectionService picks the two up at different moments.
 */
#pragma once

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Config {

class NetworkSettings : public IRegistry {
public:
    // Offline: the connection check reports no connection and the server
    // layer no authorisation.
    bool GetOfflineMode() const { return _isOfflineMode; }
    bool IsDebugSettingsEnabled() const { return _isDebugLog; }
    // No analytics events are sent.
    bool EventsDisabled() const { return _eventsDisabled; }
    float ConnectionCheckTimerInSeconds() const { return _connectionCheckTimerInSeconds; }
    float LoginTimeoutSeconds() const { return _loginTimeoutSeconds; }
    float MaxFailedLoginAttempts() const { return _maxFailedLoginAttemptsBeforeOffline; }
    bool GetServerVerboseLogs() const { return false; }

    // GetInternetStatus sees the change on its next call; the observable flag follows at the next
    // poll.
    void SetOfflineMode(bool offline) { _isOfflineMode = offline; }
    // A poll already running keeps its old period, because the value is read only in
    // CheckInternetConnectionService::Construct.
    void SetConnectionCheckTimerInSeconds(float seconds) { _connectionCheckTimerInSeconds = seconds; }

    static void Describe(engine::reflect::TypeBuilder<NetworkSettings>& type);

private:
    bool _isOfflineMode = false;
    bool _isDebugLog = false;
    bool _eventsDisabled = false;
    // The initial values here stay in force when the settings file is missing or malformed.
    float _connectionCheckTimerInSeconds = 1;
    float _loginTimeoutSeconds = 300;
    float _maxFailedLoginAttemptsBeforeOffline = 3;
};

}  // namespace Config
