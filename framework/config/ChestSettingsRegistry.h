#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/ChestTypes.h"
#include "framework/config/IGameDataSettings.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/RegistryListBase.h"

namespace Data {

// One weighted group of possible rewards.
class ChestReward {
public:
    std::string RewardID;
    int32_t DropRate = 0;
    int32_t DropItemAmount = 0;
    std::vector<std::string> ItemIDs;
    static void Describe(engine::reflect::TypeBuilder<ChestReward>& type);
};

// One weighted choice of how many rewards a chest gives.
class ChestData {
public:
    int32_t Weight = 0;
    int32_t Quantity = 0;
    static void Describe(engine::reflect::TypeBuilder<ChestData>& type);
};

class ChestSettings : public Config::IRegistryData {
public:
    std::string Id;
    ChestTypes Type = ChestTypes::regular;
    std::vector<ChestReward> ChestRewards;
    std::vector<ChestData> ChestDatas;
    bool DontShowChest = false;
    // Seconds: the upper bound of the random delay before it appears.
    float AppearingTime = 0;
    // Seconds it stays once shown.
    float LifeTime = 0;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<ChestSettings>& type);
};

// Defined beside the chest settings; the chest rules do not read it.
class ChestContainerSettings : public Config::IRegistryData {
public:
    std::string Id;
    float Chance = 0;
    int32_t DropItemsAmount = 0;
    std::vector<std::string> ItemIds;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<ChestContainerSettings>& type);
};

}  // namespace Data

namespace Config {

class ChestSettingsRegistry : public RegistryListBase<Data::ChestSettings>, public IGameDataSettings {
public:
    // The first row of that type, or null.
    const Data::ChestSettings* GetByType(ChestTypes type) const;
    void UpdateData(const Data::GameData& gameData) override;
    static void Describe(engine::reflect::TypeBuilder<ChestSettingsRegistry>& type);
};

}  // namespace Config
