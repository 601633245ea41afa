/*
 * Lists the four private flags of DebugSettings for the type builder, each under a string equal to
 * its member name.
 */
#include "framework/config/DebugSettings.h"

namespace Data {

void DebugSettings::Describe(engine::reflect::TypeBuilder<DebugSettings>& type) {
    type.Field("_enabled", &DebugSettings::_enabled)
        .Field("_allowSendEventsForTestUsers", &DebugSettings::_allowSendEventsForTestUsers)
        .Field("_showLog", &DebugSettings::_showLog)
        .Field("_disableSavingPlayerData", &DebugSettings::_disableSavingPlayerData);
}

}  // namespace Data
