/*
 * Describes the address rows for loading and moves addresses from a platform registry into the
 * settings registry. UpdateEnvironmentData turns each donor row into a settings row, and ConfigUrl
 * then answers from the first of them.
 */
#include "framework/config/NimbrelSettingsRegistry.h"

#include "engine/core/Debug.h"

namespace Data {

void NimbrelSettings::Describe(engine::reflect::TypeBuilder<NimbrelSettings>& type) {
    type.Field("ConfigUrl", &NimbrelSettings::ConfigUrl);
}

}  // namespace Data

namespace Config {

void NimbrelPlatformSettings::Describe(engine::reflect::TypeBuilder<NimbrelPlatformSettings>& type) {
    type.Field("_configUrl", &NimbrelPlatformSettings::_configUrl);
}

void NimbrelPlatformSettingsRegistry::Describe(engine::reflect::TypeBuilder<NimbrelPlatformSettingsRegistry>& type) {
    type.Field("_environment", &NimbrelPlatformSettingsRegistry::_environment)
        .Field("RegistryItems", &NimbrelPlatformSettingsRegistry::RegistryItems);
}

std::string NimbrelSettingsRegistry::ConfigUrl() const {
    if (RegistryItems.empty()) return {};
    return RegistryItems.front().ConfigUrl;
}

void NimbrelSettingsRegistry::UpdateEnvironmentData(const NimbrelPlatformSettingsRegistry& donorDataRegistry) {
    // Checked before anything is cleared, so an empty donor leaves the current rows and
    // environment name untouched.
    if (donorDataRegistry.GetItems().empty()) {
        engine::Debug::LogError("[NimbrelSettingsRegistry] UpdateEnvironmentData ~ donorDataRegistry is empty");
        return;
    }
    // The donor's rows replace the old ones rather than join them: two old rows and one donor row
    // leave one row.
    RegistryItems.clear();
    // The two row types differ, so the address is carried over row by row, keeping the donor's
    // order; ConfigUrl depends on which row is first.
    for (const NimbrelPlatformSettings& donor : donorDataRegistry.GetItems()) {
        Data::NimbrelSettings row;
        row.ConfigUrl = donor.ConfigUrl();
        RegistryItems.push_back(std::move(row));
    }
    EnvironmentRegistryName = donorDataRegistry.Environment();
}

void NimbrelSettingsRegistry::Describe(engine::reflect::TypeBuilder<NimbrelSettingsRegistry>& type) {
    type.Field("RegistryItems", &NimbrelSettingsRegistry::RegistryItems);
}

}  // namespace Config
