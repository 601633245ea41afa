/*
 * Describes the Key and Value members to the reflection builder under those same names.
 */
#include "framework/localization/LocalizationSettings.h"

namespace Data {

void LocalizationSettings::Describe(engine::reflect::TypeBuilder<LocalizationSettings>& type) {
    type.Field("Key", &LocalizationSettings::Key).Field("Value", &LocalizationSettings::Value);
}

}  // namespace Data
