/*
 * Finds chest settings by type and takes in a new set of them from a GameData, while the Describe
 * functions name the fields for reflection. New rows replace the old ones instead of merging with
 * them, and the old rows stay when nothing usable came.
 */
#include "framework/config/ChestSettingsRegistry.h"

#include "engine/core/Debug.h"
#include "framework/config/GameData.h"

void DescribeEnum(engine::reflect::EnumBuilder<ChestTypes>& e) {
    e.Value("regular", ChestTypes::regular).Value("silver", ChestTypes::silver).Value("gold", ChestTypes::gold);
}

namespace Data {

void ChestReward::Describe(engine::reflect::TypeBuilder<ChestReward>& type) {
    type.Field("RewardID", &ChestReward::RewardID)
        .Field("DropRate", &ChestReward::DropRate)
        .Field("DropItemAmount", &ChestReward::DropItemAmount)
        .Field("ItemIDs", &ChestReward::ItemIDs);
}

void ChestData::Describe(engine::reflect::TypeBuilder<ChestData>& type) {
    type.Field("Weight", &ChestData::Weight).Field("Quantity", &ChestData::Quantity);
}

void ChestSettings::Describe(engine::reflect::TypeBuilder<ChestSettings>& type) {
    type.Field("Id", &ChestSettings::Id)
        .Field("Type", &ChestSettings::Type)
        .Field("ChestRewards", &ChestSettings::ChestRewards)
        .Field("ChestDatas", &ChestSettings::ChestDatas)
        .Field("DontShowChest", &ChestSettings::DontShowChest)
        .Field("AppearingTime", &ChestSettings::AppearingTime)
        .Field("LifeTime", &ChestSettings::LifeTime);
}

void ChestContainerSettings::Describe(engine::reflect::TypeBuilder<ChestContainerSettings>& type) {
    type.Field("Id", &ChestContainerSettings::Id)
        .Field("Chance", &ChestContainerSettings::Chance)
        .Field("DropItemsAmount", &ChestContainerSettings::DropItemsAmount)
        .Field("ItemIds", &ChestContainerSettings::ItemIds);
}

}  // namespace Data

namespace Config {

// The pointer reaches into RegistryItems, so look it up again after an UpdateData that replaces
// the rows.
const Data::ChestSettings* ChestSettingsRegistry::GetByType(ChestTypes type) const {
    for (const Data::ChestSettings& row : RegistryItems)
        if (row.Type == type) return &row;
    return nullptr;
}

void ChestSettingsRegistry::UpdateData(const Data::GameData& gameData) {
    if (!gameData.Chests) {
        engine::Debug::LogWarning("ChestSettings remote registry is null!");
        return;
    }
    std::vector<Data::ChestSettings> kept;
    // Rows without an id are left out. Of the ids "a", "" and "b", two rows are kept; repeated ids
    // are not filtered.
    for (const Data::ChestSettings& row : *gameData.Chests)
        if (!row.Id.empty()) kept.push_back(row);
    // An empty list, or one whose rows all lack an id, must not wipe the chest settings already
    // held.
    if (kept.empty()) {
        engine::Debug::LogWarning("All data empty for ChestSettings");
        return;
    }
    RegistryItems = std::move(kept);
}

void ChestSettingsRegistry::Describe(engine::reflect::TypeBuilder<ChestSettingsRegistry>& type) {
    type.Field("RegistryItems", &ChestSettingsRegistry::RegistryItems);
}

}  // namespace Config
