/*
 * Exposes the three private switches of AdsSettings to reflection, each under its own member name.
 */
#include "framework/config/AdsSettings.h"

namespace Config {

void AdsSettings::Describe(engine::reflect::TypeBuilder<AdsSettings>& type) {
    type.Field("_isDebug", &AdsSettings::_isDebug)
        .Field("_verboseLogs", &AdsSettings::_verboseLogs)
        .Field("_adsEnabled", &AdsSettings::_adsEnabled);
}

}  // namespace Config
