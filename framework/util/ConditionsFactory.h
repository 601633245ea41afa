#pragma once

#include <functional>
#include <memory>

#include "framework/util/GoalTypes.h"
#include "framework/util/ICondition.h"

namespace Conditions {

// Makes the condition bound for a goal type. The lookup is a function so the
// container can be wired in where it is bound; it may return null when nothing
// is bound.
class ConditionsFactory {
public:
    using Resolver = std::function<std::unique_ptr<ICondition>(Data::GoalTypes)>;

    ConditionsFactory() = default;
    explicit ConditionsFactory(Resolver resolver) : resolver(std::move(resolver)) {}
    void SetResolver(Resolver value) { resolver = std::move(value); }

    // Null, with an error line, when no condition can be made for the goal type.
    std::unique_ptr<ICondition> SpawnNewCondition(Data::GoalTypes goalType);

private:
    Resolver resolver;
};

}  // namespace Conditions
