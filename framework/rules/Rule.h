#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/keepers/KeeperItem.h"

class Effect;
class EffectResult;
class TimerEventArgs;

// A condition on one inventory count, or an "Event" rule waiting for a timer
// event. Rules sharing an id form a group (RulesKeeper::CheckAllRules).
class Rule final : public KeeperItem {
public:
    static constexpr std::string_view moreType = "More";
    static constexpr std::string_view lessType = "Less";
    static constexpr std::string_view equalType = "Equal";
    static constexpr std::string_view nequalType = "NEqual";
    static constexpr int32_t _moreType = 0;
    static constexpr int32_t _lessType = 1;
    static constexpr int32_t _equalType = 2;
    static constexpr int32_t _nequalType = 3;
    static constexpr int32_t _otherType = 4;

    std::string DebugDescription;
    // The inventory id tested; for an "Event" rule, the event waited for.
    std::string ResourceId;
    // When set, its value replaces Amount.
    std::string RuleFormula;
    // "More", "Less", "Equal", "NEqual" or "Event".
    std::string RuleType;
    // "Or", "And", or empty (same as "And").
    std::string RuleAddType;
    float Amount = 0;
    // Carried for the data; no test reads it.
    float Amount2 = 0;
    std::string DescriptionLocId;
    // RuleFormula in postfix form, filled on first evaluation.
    std::string RpnFormula;

    // The test against the current inventory: an item the inventory lacks
    // counts 0; "Equal" holds within 0.01 and "NEqual" is its negation. An
    // unknown type, and a formula that cannot be evaluated, fail.
    bool Try();
    // An "Event" rule passes for a timer event whose description or type name
    // is ResourceId; any other rule is tested with Try.
    bool TryRuleWhen(const TimerEventArgs& args);
    // Amount, or the formula's value (0 when it cannot be evaluated).
    float GetAmount();

    // The display rule of a cost: "More" than the (zero or negative) amount;
    // none for a production.
    static std::shared_ptr<Rule> CreateRuleFromEffectResult(const EffectResult& result);
    static std::shared_ptr<Rule> CreateRuleFromEffect(Effect& effect);
    // One cost rule per resource, the first effect on it winning.
    static std::vector<std::shared_ptr<Rule>> CreateRuleListFromRules(const std::vector<std::shared_ptr<Effect>>& effects);

    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<Rule>& type);

private:
    bool tryGetAmount(float& amount);

    // The code of RuleType at the last test.
    int32_t _ruleType = _otherType;
};
