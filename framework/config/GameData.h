/*
 * Defines the rows a server game-data record can carry, the record itself and the version number
 * that goes with such data. Row types return their Id field from GetId, which is how list
 * registries look them up. GameData groups the lists, and registries that implement
 * IGameDataSettings receive it in UpdateData. That interface only forward-declares GameData, so a
 * registry source that reads the record's fields has to include this header itself, while this
 * header includes the registry headers for their row types.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/reflect/TypeInfo.h"
#include "framework/config/ChestSettingsRegistry.h"
#include "framework/config/GeneralSettingsRegistry.h"
#include "framework/config/HeirloomEffectSettingsRegistry.h"
#include "framework/config/IRegistryData.h"
#include "framework/config/LocalPushNotificationSettingsRegistry.h"
#include "framework/config/NimbrelSettingsRegistry.h"
#include "framework/util/GoalTypes.h"

namespace Data {

// None is 8 rather than 0, so a zero value means Manager, which is also the default of
// AchievementRewardSettings::RewardType. Code that wants no reward has to say None explicitly.
enum class RewardTypes : int32_t {
    Manager = 0,
    Currency = 1,
    BuildingBonus = 2,
    MinigameBonus = 3,
    FansBonus = 4,
    AvatarItem = 5,
    Lootbox = 6,
    TempEffect = 7,
    None = 8,
};

// The goal kinds that MultipliedGoalValue scales.
inline constexpr GoalTypes GoalTypeEarnCash = GoalTypes::EarnCash;
inline constexpr GoalTypes GoalTypeHypePerSec = GoalTypes::HypePerSec;

class AchievementSettings : public Config::IRegistryData {
public:
    std::string Id;
    std::vector<std::string> RewardsIds;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<AchievementSettings>& type);
};

class AchievementRewardSettings : public Config::IRegistryData {
public:
    std::string Id;
    std::string Name;
    RewardTypes RewardType = RewardTypes::Manager;
    std::string RewardId;
    double RewardValue = 0;
    double GoalValue = 0;
    // The empty braces set this to the enum's zero value instead of leaving it indeterminate.
    GoalTypes GoalType{};
    std::string GetId() const override { return Id; }
    // Cash goals are stored in thousands.
    double MultipliedGoalValue() const;
    static void Describe(engine::reflect::TypeBuilder<AchievementRewardSettings>& type);
};

class AccumulatingBonusSettings : public Config::IRegistryData {
public:
    std::string Id;
    double BaseValue = 0;
    double BonusStep = 0;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<AccumulatingBonusSettings>& type);
};

class QuestContainer : public Config::IRegistryData {
public:
    std::string Id;
    // A list despite the singular name, so one container can point at several targets or at none.
    std::vector<std::string> TargetId;
    int32_t Weight = 0;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<QuestContainer>& type);
};

class QuestSlotSettings : public Config::IRegistryData {
public:
    std::string Id;
    std::string StorylineContainerId;
    int32_t ManagersAmountToUnlock = 0;
    std::string PassConcertIdToUnlock;
    std::string GetId() const override { return Id; }
    static void Describe(engine::reflect::TypeBuilder<QuestSlotSettings>& type);
};

// A server game-data record. A list the record lacks stays empty (no value),
// so refreshes can tell "none sent" from "sent empty".
class GameData {
public:
    std::optional<std::vector<AchievementSettings>> Achievement;
    std::optional<std::vector<AchievementRewardSettings>> AchievementRewards;
    std::optional<std::vector<ChestSettings>> Chests;
    // The member has the same name as its row type, so the type is written with Data:: to keep the
    // two apart inside this class. NimbrelSettings below needs the same.
    std::optional<std::vector<Data::HeirloomEffectSettings>> HeirloomEffectSettings;
    std::optional<GeneralSettings> General;
    std::optional<std::vector<LocalPushNotificationSettings>> LocalNotifications;
    std::optional<std::vector<Data::NimbrelSettings>> NimbrelSettings;
    static void Describe(engine::reflect::TypeBuilder<GameData>& type);
};

// A two-part version that starts at 0.0; AreEqual tests for an exact match and gives no ordering.
class GameDataVersion {
public:
    int64_t Major = 0;
    int64_t Minor = 0;
    std::string ToString() const;
    bool AreEqual(const GameDataVersion& other) const;
    static void Describe(engine::reflect::TypeBuilder<GameDataVersion>& type);
};

}  // namespace Data
