#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/numbers/Currency.h"
#include "framework/util/ConditionData.h"
#include "framework/util/GoalTypes.h"

namespace Conditions {

// A tracked goal whose progress is a big amount. The game has no kinds of
// goal yet; implementations are bound per goal type in the container.
class ICondition {
public:
    virtual ~ICondition() = default;

    virtual const std::string& Id() const = 0;
    virtual Data::GoalTypes GoalType() const = 0;
    // The live progress; the reference stays valid for the condition's life.
    virtual const Utils::Currency& CurrentProgress() const = 0;
    virtual const Utils::Currency& GoalValue() const = 0;

    virtual void Initialize(std::string_view id, const Utils::Currency& goalValue,
                            const std::vector<std::string>& targetIds) = 0;
    virtual void Initialize(std::string_view id, const Utils::Currency& offset, const Utils::Currency& goalValue,
                            const std::vector<std::string>& targetIds) = 0;
    virtual void Load(std::string_view id, std::string_view offsetValue, std::string_view goalValue,
                      const std::vector<std::string>& targetIds) = 0;
    virtual ConditionData GetConditionData() const = 0;

    virtual void Dispose() = 0;
};

}  // namespace Conditions
