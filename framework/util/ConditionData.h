#pragma once

#include <string>
#include <vector>

#include "framework/util/GoalTypes.h"

namespace Conditions {

// One saved goal. Amounts are decimal texts; empty stands for none.
struct ConditionData {
    std::string Id;
    Data::GoalTypes GoalType{};
    std::string OffsetValue;
    std::string GoalValue;
    std::vector<std::string> TargetIds;

    bool operator==(const ConditionData&) const = default;
};

}  // namespace Conditions
