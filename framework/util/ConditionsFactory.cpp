#include "framework/util/ConditionsFactory.h"

#include <exception>
#include <string>

#include "framework/log/Log.h"

namespace Data {

std::string ToString(GoalTypes goalType) {
    if (goalType == GoalTypes::EarnedCashByLastSongIncome) return "EarnedCashByLastSongIncome";
    return std::to_string(static_cast<int32_t>(goalType));
}

}  // namespace Data

namespace Conditions {

std::unique_ptr<ICondition> ConditionsFactory::SpawnNewCondition(Data::GoalTypes goalType) {
    std::string failure;
    if (resolver) {
        try {
            if (auto condition = resolver(goalType)) return condition;
            failure = "no condition is bound for this goal type";
        } catch (const std::exception& error) {
            failure = error.what();
        }
    } else {
        failure = "no condition lookup is set up";
    }
    Utils::Log().Condition(Data::ToString(goalType), "").Custom(failure).PrintError(false);
    return nullptr;
}

}  // namespace Conditions
