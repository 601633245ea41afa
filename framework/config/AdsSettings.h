#pragma once

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Config {

class AdsSettings : public IRegistry {
public:
    bool IsDebugSettingsEnabled() const { return _isDebug; }
    bool IsVerboseLogs() const { return _verboseLogs; }
    static void Describe(engine::reflect::TypeBuilder<AdsSettings>& type);

private:
    bool _isDebug = false;
    bool _verboseLogs = true;
};

}  // namespace Config
