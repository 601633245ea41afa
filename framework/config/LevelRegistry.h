#pragma once

#include <string>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

// A scene the game loads by id ("Intro_8_26", "Main").
class LevelData : public Config::IRegistryData {
public:
    static constexpr const char* HomeLevel = "Menu";

    std::string Name;
    std::string ScenePath;
    // Single mode replaces the open scenes; otherwise the scene is added.
    bool IsSingleScene = false;
    bool Additive = false;

    const std::string& Id() const { return Name; }
    std::string GetId() const override { return Name; }
    std::string ToString() const;
    static void Describe(engine::reflect::TypeBuilder<LevelData>& type);
};

}  // namespace Data

namespace Config {

class LevelRegistry : public RegistryListBase<Data::LevelData> {
public:
    static void Describe(engine::reflect::TypeBuilder<LevelRegistry>& type);
};

}  // namespace Config
