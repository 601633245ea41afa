/*
 * Supplies the application identifier with its fallback and the field lists for the general
 * settings; the registry ignores server records.
 */
#include "framework/config/GeneralSettingsRegistry.h"

namespace Data {

const std::string& GeneralSettings::GetApplicationIdentifier() const {
    // Kept static because the method returns a reference: a local string would be gone by the time
    // the caller read it. It is built once, on the first call.
    static const std::string fallback = DefaultApplicationIdentifier;
    return ApplicationIdentifier.empty() ? fallback : ApplicationIdentifier;
}

void GeneralSettings::Describe(engine::reflect::TypeBuilder<GeneralSettings>& type) {
    type.Field("PushAllowedStartHours", &GeneralSettings::PushAllowedStartHours)
        .Field("PushAllowedEndHours", &GeneralSettings::PushAllowedEndHours)
        .Field("ApplicationIdentifier", &GeneralSettings::ApplicationIdentifier);
}

}  // namespace Data

namespace Config {

void GeneralSettingsRegistry::UpdateData(const Data::GameData&) {}

void GeneralSettingsRegistry::Describe(engine::reflect::TypeBuilder<GeneralSettingsRegistry>& type) {
    type.Field("RegistryData", &GeneralSettingsRegistry::RegistryData);
}

}  // namespace Config
