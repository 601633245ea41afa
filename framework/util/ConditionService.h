#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/numbers/Currency.h"
#include "framework/util/ConditionData.h"
#include "framework/util/ConditionsFactory.h"
#include "framework/util/ICondition.h"

namespace Conditions {

// The active goals, kept in the player's profile record. Ids are compared exactly.
class ConditionService {
public:
    explicit ConditionService(ConditionsFactory& conditionsFactory) : conditionsFactory(conditionsFactory) {}

    // The progress of the first active condition with the id, or null.
    const Utils::Currency* GetConditionProgress(std::string_view id) const;
    // Its goal value, or zero.
    Utils::Currency GetConditionTargetValue(std::string_view id) const;
    static bool NeedToSaveGoalValue(Data::GoalTypes goalType);
    // The progress of the found or new condition; null when none can be made
    // for the goal type (the factory has logged why), and nothing is added.
    const Utils::Currency* CreateConditionProgress(std::string_view id, const Utils::Currency& goalValue,
                                                   Data::GoalTypes goalType,
                                                   const std::vector<std::string>& targetIds);
    void RemoveCondition(std::string_view id);

    void PrestigeReset() {}
    void ResetProgress();
    void Initialize() {}
    void Dispose();

    // The profile record carries ConditionDatas and ZeroOffsetConditions.
    template <class TPlayerData>
    void SaveToPlayerState(TPlayerData& playerData) {
        Save(playerData.ConditionDatas, playerData.ZeroOffsetConditions);
    }
    template <class TPlayerData>
    void LoadFromPlayerState(const TPlayerData& playerData) {
        Load(playerData.ConditionDatas, playerData.ZeroOffsetConditions);
    }

    void Save(std::vector<ConditionData>& conditionDatas, std::vector<std::string>& zeroOffsetConditionIds);
    // A stored condition that cannot be made is kept as it was and saved again,
    // so a missing binding loses no progress.
    void Load(const std::vector<ConditionData>& conditionDatas, const std::vector<std::string>& zeroOffsetConditionIds);

    size_t ActiveCount() const { return activeConditions.size(); }

private:
    ICondition* Find(std::string_view id) const;

    ConditionsFactory& conditionsFactory;
    std::vector<std::unique_ptr<ICondition>> activeConditions;
    std::vector<std::string> zeroOffsetConditions;
    std::vector<ConditionData> unmadeConditions;
};

}  // namespace Conditions
