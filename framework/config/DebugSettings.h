/*
 * Holds four debug switches that outside code can read through const getters but not set; as a
 * static member, Describe can still hand the builder pointers to the private fields.
 */
#pragma once

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Data {

class DebugSettings : public Config::IRegistry {
public:
    bool Enabled() const { return _enabled; }
    bool ShowLog() const { return _showLog; }
    bool DisableSavingPlayerData() const { return _disableSavingPlayerData; }
    bool GetAllowSendEventsForTestUsers() const { return _allowSendEventsForTestUsers; }
    static void Describe(engine::reflect::TypeBuilder<DebugSettings>& type);

private:
    // A default-constructed object has every switch off.
    bool _enabled = false;
    bool _allowSendEventsForTestUsers = false;
    bool _showLog = false;
    bool _disableSavingPlayerData = false;
};

}  // namespace Data
