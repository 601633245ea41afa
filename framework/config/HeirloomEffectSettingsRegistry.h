#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/IGameDataSettings.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

enum class HeirloomType : int32_t { Prefix = 0, Name = 1, Suffix = 2, Honorific = 3 };
void DescribeEnum(engine::reflect::EnumBuilder<HeirloomType>& e);

// One name part an heirloom can draw.
class HeirloomEffectSettings : public Config::IRegistryData {
public:
    std::string Id;
    // The shown word and the key of its icon; "Empty" or "" adds nothing to the name.
    std::string Name;
    HeirloomType Type = HeirloomType::Prefix;
    float Value = 0;
    float Rarity = 0;
    float Power = 0;
    // Relative weight of the draw.
    float Probability = 0;
    std::string ColorHEX;
    std::string BonudID;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<HeirloomEffectSettings>& type);
};

}  // namespace Data

namespace Config {

class HeirloomEffectSettingsRegistry : public RegistryListBase<Data::HeirloomEffectSettings>, public IGameDataSettings {
public:
    // The rows of that type, in registry order.
    std::vector<Data::HeirloomEffectSettings> GetByType(Data::HeirloomType type) const;
    const Data::HeirloomEffectSettings* GetEffectById(std::string_view id) const { return GetById(id); }
    void UpdateData(const Data::GameData& gameData) override;
    static void Describe(engine::reflect::TypeBuilder<HeirloomEffectSettingsRegistry>& type);
};

}  // namespace Config
