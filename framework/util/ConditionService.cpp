/*
 * Holds the active goals, makes them on demand through the factory and moves them to and from
 * saved records. Goals with no saved amounts are stored as bare ids: Load does not rebuild them
 * but remembers the ids, and CreateConditionProgress later starts such a goal from an explicit
 * zero offset. Records the factory cannot make wait in a list of their own until the next Save.
 */
#include "framework/util/ConditionService.h"

#include <algorithm>

namespace Conditions {

ICondition* ConditionService::Find(std::string_view id) const {
    for (const auto& condition : activeConditions) {
        if (condition->Id() == id) return condition.get();
    }
    return nullptr;
}

const Utils::Currency* ConditionService::GetConditionProgress(std::string_view id) const {
    const ICondition* condition = Find(id);
    return condition ? &condition->CurrentProgress() : nullptr;
}

Utils::Currency ConditionService::GetConditionTargetValue(std::string_view id) const {
    const ICondition* condition = Find(id);
    return condition ? condition->GoalValue() : Utils::Currency::Zero();
}

// The one kind that is given the caller's goal value; CreateConditionProgress passes zero for the
// others.
bool ConditionService::NeedToSaveGoalValue(Data::GoalTypes goalType) {
    return goalType == Data::GoalTypes::EarnedCashByLastSongIncome;
}

const Utils::Currency* ConditionService::CreateConditionProgress(std::string_view id, const Utils::Currency& goalValue,
                                                                 Data::GoalTypes goalType,
                                                                 const std::vector<std::string>& targetIds) {
    // Asking again for an active id gives the running progress; the new goal value, type and
    // targets are ignored.
    if (const ICondition* existing = Find(id)) return &existing->CurrentProgress();

    auto condition = conditionsFactory.SpawnNewCondition(goalType);
    if (!condition) return nullptr;

    const Utils::Currency& goal = NeedToSaveGoalValue(goalType) ? goalValue : Utils::Currency::Zero();
    // An id in this list takes the overload with an offset, here zero; for other ids the condition
    // gets no offset from the service.
    if (std::find(zeroOffsetConditions.begin(), zeroOffsetConditions.end(), id) != zeroOffsetConditions.end()) {
        condition->Initialize(id, Utils::Currency::Zero(), goal, targetIds);
    } else {
        condition->Initialize(id, goal, targetIds);
    }
    activeConditions.push_back(std::move(condition));
    // Points into the condition, not the vector, so later additions do not disturb it. It ends
    // with the condition, on RemoveCondition, ResetProgress or Load.
    return &activeConditions.back()->CurrentProgress();
}

void ConditionService::RemoveCondition(std::string_view id) {
    std::erase_if(activeConditions, [id](const std::unique_ptr<ICondition>& condition) {
        if (condition->Id() != id) return false;
        condition->Dispose();
        return true;
    });
}

// Also forgets the remembered ids and the unmade records, so a Save after this writes two empty
// lists.
void ConditionService::ResetProgress() {
    for (const auto& condition : activeConditions) condition->Dispose();
    activeConditions.clear();
    zeroOffsetConditions.clear();
    unmadeConditions.clear();
}

void ConditionService::Dispose() {
    for (const auto& condition : activeConditions) condition->Dispose();
}

void ConditionService::Save(std::vector<ConditionData>& conditionDatas,
                            std::vector<std::string>& zeroOffsetConditionIds) {
    zeroOffsetConditions.clear();
    std::vector<ConditionData> kept;
    for (const auto& condition : activeConditions) {
        ConditionData data = condition->GetConditionData();
        // With neither amount set there is nothing to restore but the id. One text is enough to
        // keep the full record.
        if (data.OffsetValue.empty() && data.GoalValue.empty()) {
            zeroOffsetConditions.push_back(data.Id);
        } else {
            kept.push_back(std::move(data));
        }
    }
    for (const ConditionData& data : unmadeConditions) {
        // An active condition with the same id has already supplied its record or its id, so the
        // old record is left out.
        if (!Find(data.Id)) kept.push_back(data);
    }
    conditionDatas = std::move(kept);
    zeroOffsetConditionIds = zeroOffsetConditions;
}

void ConditionService::Load(const std::vector<ConditionData>& conditionDatas,
                            const std::vector<std::string>& zeroOffsetConditionIds) {
    ResetProgress();
    for (const ConditionData& data : conditionDatas) {
        auto condition = conditionsFactory.SpawnNewCondition(data.GoalType);
        if (!condition) {
            unmadeConditions.push_back(data);
            continue;
        }
        condition->Load(data.Id, data.OffsetValue, data.GoalValue, data.TargetIds);
        activeConditions.push_back(std::move(condition));
    }
    // Must follow ResetProgress, which clears this list.
    zeroOffsetConditions = zeroOffsetConditionIds;
}

}  // namespace Conditions
