/*
 * Describes the heirloom name parts and keeps their registry up to date from server records.
 * UpdateData filters the incoming rows into a separate list and swaps it in only if something is
 * left, so a missing or useless record leaves the current rows in place. GetByType then picks from
 * whichever rows are held at that moment.
 */
#include "framework/config/HeirloomEffectSettingsRegistry.h"

#include "engine/core/Debug.h"
#include "framework/config/GameData.h"

namespace Data {

void DescribeEnum(engine::reflect::EnumBuilder<HeirloomType>& e) {
    e.Value("Prefix", HeirloomType::Prefix)
        .Value("Name", HeirloomType::Name)
        .Value("Suffix", HeirloomType::Suffix)
        .Value("Honorific", HeirloomType::Honorific);
}

void HeirloomEffectSettings::Describe(engine::reflect::TypeBuilder<HeirloomEffectSettings>& type) {
    type.Field("Id", &HeirloomEffectSettings::Id)
        .Field("Name", &HeirloomEffectSettings::Name)
        .Field("Type", &HeirloomEffectSettings::Type)
        .Field("Value", &HeirloomEffectSettings::Value)
        .Field("Rarity", &HeirloomEffectSettings::Rarity)
        .Field("Power", &HeirloomEffectSettings::Power)
        .Field("Probability", &HeirloomEffectSettings::Probability)
        .Field("ColorHEX", &HeirloomEffectSettings::ColorHEX)
        .Field("BonudID", &HeirloomEffectSettings::BonudID);
}

}  // namespace Data

namespace Config {

// Returns copies, so the result stays valid after a later UpdateData. With no matching row it is
// an empty vector.
std::vector<Data::HeirloomEffectSettings> HeirloomEffectSettingsRegistry::GetByType(Data::HeirloomType type) const {
    std::vector<Data::HeirloomEffectSettings> rows;
    for (const Data::HeirloomEffectSettings& row : RegistryItems)
        if (row.Type == type) rows.push_back(row);
    return rows;
}

void HeirloomEffectSettingsRegistry::UpdateData(const Data::GameData& gameData) {
    if (!gameData.HeirloomEffectSettings) {
        engine::Debug::LogWarning("HeirloomEffectSettings remote registry is null!");
        return;
    }
    std::vector<Data::HeirloomEffectSettings> kept;
    // Rows without an id are dropped because they could not be looked up. Ids "a", "" and "b"
    // leave "a" and "b" in that order; duplicates are not removed.
    for (const Data::HeirloomEffectSettings& row : *gameData.HeirloomEffectSettings)
        if (!row.Id.empty()) kept.push_back(row);
    if (kept.empty()) {
        engine::Debug::LogWarning("All data empty for HeirloomEffectSettings");
        return;
    }
    // Replaces the whole list rather than merging. The old rows are destroyed, so pointers or
    // references to them must not be kept across this call.
    RegistryItems = std::move(kept);
}

void HeirloomEffectSettingsRegistry::Describe(engine::reflect::TypeBuilder<HeirloomEffectSettingsRegistry>& type) {
    type.Field("RegistryItems", &HeirloomEffectSettingsRegistry::RegistryItems);
}

}  // namespace Config
