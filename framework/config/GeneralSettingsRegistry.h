#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IGameDataSettings.h"
#include "framework/config/RegistryBase.h"

namespace Data {

class GeneralSettings {
public:
    static constexpr const char* DefaultApplicationIdentifier = "com.tessel.brambleholt";

    // The hours of the day between which local notifications may fire.
    int32_t PushAllowedStartHours = 0;
    int32_t PushAllowedEndHours = 0;
    // What the save key is derived from. It must stay the same across builds,
    // or stored profiles can no longer be read.
    std::string ApplicationIdentifier = DefaultApplicationIdentifier;
    // The identifier to derive from: the default when a file left it out or
    // empty, since an empty one would lock every stored profile out.
    const std::string& GetApplicationIdentifier() const;
    static void Describe(engine::reflect::TypeBuilder<GeneralSettings>& type);
};

}  // namespace Data

namespace Config {

class GeneralSettingsRegistry : public RegistryBase<Data::GeneralSettings>, public IGameDataSettings {
public:
    // The shipped settings are kept; the server record is not applied.
    void UpdateData(const Data::GameData& gameData) override;
    static void Describe(engine::reflect::TypeBuilder<GeneralSettingsRegistry>& type);
};

}  // namespace Config
