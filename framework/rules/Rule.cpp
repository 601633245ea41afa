/*
 * Evaluates rules against the current inventory and builds display rules from effects. A test
 * turns the type text into a code, looks up the count, obtains the threshold from the fixed amount
 * or the formula, and compares the two. Timer events take a shortcut by name before falling back
 * to that test. The cost builders chain from a list of effects to one effect to its result,
 * passing null up where there is no cost.
 */
#include "framework/rules/Rule.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/IEffectInventory.h"
#include "framework/formula/KeeperMathParser.h"
#include "framework/time/TimerEventArgs.h"

namespace {

constexpr std::string_view eventType = "Event";
constexpr float tolerance = 0.01f;

// "Event" has no code of its own and lands in _otherType with the unknown texts, so Try fails for
// it.
int32_t codeOf(const std::string& type) {
    if (type == Rule::equalType) return Rule::_equalType;
    if (type == Rule::nequalType) return Rule::_nequalType;
    if (type == Rule::moreType) return Rule::_moreType;
    if (type == Rule::lessType) return Rule::_lessType;
    return Rule::_otherType;
}

// These names are matched against ResourceId in the rule data, so changing one breaks the rules
// that use it.
std::string_view nameOf(TimerEventType type) {
    switch (type) {
        case TimerEventType::None: return "None";
        case TimerEventType::Tick: return "Tick";
        case TimerEventType::FirstLaunch: return "FirstLaunch";
        case TimerEventType::GameStart: return "GameStart";
        case TimerEventType::Custom: return "Custom";
        case TimerEventType::CustomTimer: return "CustomTimer";
    }
    return {};
}

}  // namespace

// The return value tells whether the threshold is usable; Try depends on it to tell a failed
// formula from a real 0.
bool Rule::tryGetAmount(float& amount) {
    if (RuleFormula.empty()) {
        amount = Amount;
        return true;
    }
    MathParserTK::KeeperMathParser parser;
    // The parser receives the rule itself and not just the text, which is why this method and its
    // callers are not const.
    auto result = parser.GetResultForRule(*this);
    amount = result.Value;
    return result.Succeeded();
}

float Rule::GetAmount() {
    float amount = 0;
    tryGetAmount(amount);
    return amount;
}

bool Rule::Try() {
    // Recomputed on each test because RuleType is a public string that may have changed since the
    // last one.
    _ruleType = codeOf(RuleType);
    if (_ruleType == _otherType) return false;
    IEffectInventory* inventory = EffectInventory::Current();
    // Having no inventory at all counts as 0 too, so "Less" than 1 passes then.
    const float value = (inventory ? inventory->FindCountOf(ResourceId) : std::nullopt).value_or(0.0f);
    float amount = 0;
    // A threshold that cannot be computed cannot be met.
    if (!tryGetAmount(amount)) return false;
    switch (_ruleType) {
        case _moreType: return value > amount;
        case _lessType: return value < amount;
        // With an amount of 5, a count of 5.005 is equal and 5.02 is not.
        case _equalType: return std::fabs(value - amount) < tolerance;
        // The negation of "Equal", so exactly one of the two holds at 0.01.
        case _nequalType: return !(std::fabs(value - amount) < tolerance);
        default: return false;
    }
}

bool Rule::TryRuleWhen(const TimerEventArgs& args) {
    // An "Event" rule that does not match ends in Try, which returns false for it.
    if (RuleType == eventType && (ResourceId == args.EventDescription || ResourceId == nameOf(args.EventType)))
        return true;
    return Try();
}

std::shared_ptr<Rule> Rule::CreateRuleFromEffectResult(const EffectResult& result) {
    // A zero change still makes a rule; only a positive one yields null.
    if (result.Add > 0) return nullptr;
    auto rule = std::make_shared<Rule>();
    rule->Id = result.TargetId;
    rule->ResourceId = result.TargetId;
    rule->RuleType = moreType;
    rule->Amount = result.Add;
    return rule;
}

std::shared_ptr<Rule> Rule::CreateRuleFromEffect(Effect& effect) {
    return CreateRuleFromEffectResult(EffectResult(effect));
}

std::vector<std::shared_ptr<Rule>> Rule::CreateRuleListFromRules(const std::vector<std::shared_ptr<Effect>>& effects) {
    std::vector<std::shared_ptr<Rule>> rules;
    for (const auto& effect : effects) {
        // Null effects and productions are skipped, so the result holds no null pointers.
        if (!effect) continue;
        std::shared_ptr<Rule> rule = CreateRuleFromEffect(*effect);
        if (!rule) continue;
        // Effects of -5 and then -3 on one resource leave a single rule with -5. The linear search
        // keeps the rules in the order of the effects.
        const bool known = std::any_of(rules.begin(), rules.end(), [&](const std::shared_ptr<Rule>& kept) {
            return kept->ResourceId == rule->ResourceId;
        });
        if (!known) rules.push_back(std::move(rule));
    }
    return rules;
}

std::unique_ptr<KeeperItem> Rule::Clone() const { return std::make_unique<Rule>(*this); }

// The strings are the names the fields are registered under, separate from the C++ members.
// _ruleType is left out because Try derives it from RuleType.
void Rule::Describe(engine::reflect::TypeBuilder<Rule>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &Rule::DebugDescription)
        .Field("ResourceId", &Rule::ResourceId)
        .Field("RuleFormula", &Rule::RuleFormula)
        .Field("RuleType", &Rule::RuleType)
        .Field("RuleAddType", &Rule::RuleAddType)
        .Field("Amount", &Rule::Amount)
        .Field("Amount2", &Rule::Amount2)
        .Field("DescriptionLocId", &Rule::DescriptionLocId)
        .Field("RpnFormula", &Rule::RpnFormula);
}
