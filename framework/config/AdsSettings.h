#pragma once

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistry.h"

namespace Config {

class AdsSettings : public IRegistry {
public:
    bool IsDebugSettingsEnabled() const { return _isDebug; }
    bool IsVerboseLogs() const { return _verboseLogs; }
    // Off: no rewarded ad is ever offered (every request answers "no ad").
    bool AdsEnabled() const { return _adsEnabled; }
    static void Describe(engine::reflect::TypeBuilder<AdsSettings>& type);

private:
    bool _isDebug = false;
    bool _verboseLogs = true;
    bool _adsEnabled = true;
};

}  // namespace Config
