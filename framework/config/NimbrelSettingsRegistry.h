/*
 * Keeps service addresses in two forms: platform rows, which come with an environment name, and
 * the settings rows the game reads. The platform registry is the donor passed to
 * NimbrelSettingsRegistry::UpdateEnvironmentData, which copies its addresses and takes over its
 * environment name. In both forms the address is the row's id.
 */
#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/EnvironmentRegistryListBase.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

// The backend's service-discovery address; its id is the address itself.
class NimbrelSettings : public Config::IRegistryData {
public:
    std::string ConfigUrl;
    // Changing ConfigUrl changes the id as well, and two rows with equal addresses make
    // ToDictionary fail.
    std::string GetId() const override { return ConfigUrl; }
    static void Describe(engine::reflect::TypeBuilder<NimbrelSettings>& type);
};

}  // namespace Data

namespace Config {

class NimbrelPlatformSettings : public IRegistryData {
public:
    const std::string& ConfigUrl() const { return _configUrl; }
    void SetConfigUrl(std::string url) { _configUrl = std::move(url); }
    std::string GetId() const override { return _configUrl; }
    static void Describe(engine::reflect::TypeBuilder<NimbrelPlatformSettings>& type);

private:
    std::string _configUrl;
};

class NimbrelPlatformSettingsRegistry : public RegistryListBase<NimbrelPlatformSettings> {
public:
    const std::string& Environment() const { return _environment; }
    static void Describe(engine::reflect::TypeBuilder<NimbrelPlatformSettingsRegistry>& type);

private:
    // Has no setter; it is filled through Describe under the name "_environment".
    std::string _environment;
};

class NimbrelSettingsRegistry : public EnvironmentRegistryListBase<NimbrelPlatformSettingsRegistry, Data::NimbrelSettings> {
public:
    // The first row's address. Empty (play offline) when there is no row or
    // the row is empty.
    std::string ConfigUrl() const;
    // Replaces all rows and the environment name together, or, when the donor has no rows, logs an
    // error and changes neither.
    void UpdateEnvironmentData(const NimbrelPlatformSettingsRegistry& donorDataRegistry) override;
    static void Describe(engine::reflect::TypeBuilder<NimbrelSettingsRegistry>& type);
};

}  // namespace Config
