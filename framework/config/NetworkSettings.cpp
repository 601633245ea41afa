/*
 * Ties the private network settings to their names in the JSON file. The strings must match the
 * file's member names, since a member not found there is treated as missing when loading.
 */
#include "framework/config/NetworkSettings.h"

namespace Config {

void NetworkSettings::Describe(engine::reflect::TypeBuilder<NetworkSettings>& type) {
    type.Field("_isOfflineMode", &NetworkSettings::_isOfflineMode)
        .Field("_isDebugLog", &NetworkSettings::_isDebugLog)
        .Field("_eventsDisabled", &NetworkSettings::_eventsDisabled)
        .Field("_connectionCheckTimerInSeconds", &NetworkSettings::_connectionCheckTimerInSeconds)
        .Field("_loginTimeoutSeconds", &NetworkSettings::_loginTimeoutSeconds)
        .Field("_maxFailedLoginAttemptsBeforeOffline", &NetworkSettings::_maxFailedLoginAttemptsBeforeOffline);
}

}  // namespace Config
