/*
 * Gives the type builder the field lists of the game-data rows, the server record and its version,
 * and adds the few calculations those types need. Each Describe pairs a string with a member
 * pointer, so renaming a C++ member does not change the string. The row types described here also
 * appear as lists inside GameData, whose own Describe ties them together under one record.
 */
#include "framework/config/GameData.h"

#include "framework/config/Const.h"

namespace Data {

void AchievementSettings::Describe(engine::reflect::TypeBuilder<AchievementSettings>& type) {
    type.Field("Id", &AchievementSettings::Id).Field("RewardsIds", &AchievementSettings::RewardsIds);
}

// Scales the goal only for EarnCash and HypePerSec. A stored GoalValue of 5 comes back as 5 times
// CurrencyMultiplier for those two and as plain 5 for other goal types. GoalValue itself is left
// unscaled, so calling this repeatedly does not compound the factor.
double AchievementRewardSettings::MultipliedGoalValue() const {
    if (GoalType == GoalTypeEarnCash || GoalType == GoalTypeHypePerSec)
        return GoalValue * Bootstrap::Const::CurrencyMultiplier;
    return GoalValue;
}

void AchievementRewardSettings::Describe(engine::reflect::TypeBuilder<AchievementRewardSettings>& type) {
    type.Field("Id", &AchievementRewardSettings::Id)
        .Field("Name", &AchievementRewardSettings::Name)
        .Field("RewardType", &AchievementRewardSettings::RewardType)
        .Field("RewardId", &AchievementRewardSettings::RewardId)
        .Field("RewardValue", &AchievementRewardSettings::RewardValue)
        .Field("GoalValue", &AchievementRewardSettings::GoalValue)
        .Field("GoalType", &AchievementRewardSettings::GoalType);
}

void AccumulatingBonusSettings::Describe(engine::reflect::TypeBuilder<AccumulatingBonusSettings>& type) {
    type.Field("Id", &AccumulatingBonusSettings::Id)
        .Field("BaseValue", &AccumulatingBonusSettings::BaseValue)
        .Field("BonusStep", &AccumulatingBonusSettings::BonusStep);
}

void QuestContainer::Describe(engine::reflect::TypeBuilder<QuestContainer>& type) {
    type.Field("Id", &QuestContainer::Id).Field("TargetId", &QuestContainer::TargetId).Field("Weight", &QuestContainer::Weight);
}

void QuestSlotSettings::Describe(engine::reflect::TypeBuilder<QuestSlotSettings>& type) {
    type.Field("Id", &QuestSlotSettings::Id)
        .Field("StorylineContainerId", &QuestSlotSettings::StorylineContainerId)
        .Field("ManagersAmountToUnlock", &QuestSlotSettings::ManagersAmountToUnlock)
        .Field("PassConcertIdToUnlock", &QuestSlotSettings::PassConcertIdToUnlock);
}

// General is a single settings object here, while the other six fields are lists of rows.
void GameData::Describe(engine::reflect::TypeBuilder<GameData>& type) {
    type.Field("Achievement", &GameData::Achievement)
        .Field("AchievementRewards", &GameData::AchievementRewards)
        .Field("Chests", &GameData::Chests)
        .Field("HeirloomEffectSettings", &GameData::HeirloomEffectSettings)
        .Field("General", &GameData::General)
        .Field("LocalNotifications", &GameData::LocalNotifications)
        .Field("NimbrelSettings", &GameData::NimbrelSettings);
}

// Joins the parts with a dot and no padding, so Major 3 and Minor 12 give "3.12".
std::string GameDataVersion::ToString() const { return std::to_string(Major) + "." + std::to_string(Minor); }

// Compares the parts as integers, so 1.2 and 1.20 differ (2 against 20).
bool GameDataVersion::AreEqual(const GameDataVersion& other) const { return Major == other.Major && Minor == other.Minor; }

void GameDataVersion::Describe(engine::reflect::TypeBuilder<GameDataVersion>& type) {
    type.Field("Major", &GameDataVersion::Major).Field("Minor", &GameDataVersion::Minor);
}

}  // namespace Data
