#pragma once

#include <memory>
#include <string>

#include "framework/keepers/KeeperItem.h"

// One change of a target's attribute, grouped under an effect id in
// EffectsKeeper. ResultType says how: "Add", "Inc" (percent), "Boost",
// "Equal" (a count to reach), "ProgressiveFormula", or a formula; a formula
// containing "-INC" gives a percentage instead of an amount.
class Effect final : public KeeperItem {
public:
    std::string DebugDescription;
    std::string TargetId;
    // "Count" or "MaxCount".
    std::string TargetAttribute;
    std::string ResultType;
    float TargetAmount = 0;
    // Carried for the data; nothing computes with it.
    float TargetAmount2 = 0;
    // Seconds; above 0 the result gets an expiry date.
    float Duration = 0;
    // Comma-separated event names posted when the effect is applied.
    std::string TargetEvent;
    std::string RuleId;
    std::string DescriptionLocId;
    std::string Note;
    std::string ShowNote;
    std::string BonusToResource;
    // ResultType in postfix form, filled on first evaluation.
    std::string RpnFormula;

    // A spending of amount of resourceId, checked and paid through
    // EffectsKeeper::TryUseEffect.
    static std::shared_ptr<Effect> CreateSpentResource(const std::string& resourceId, float amount);

    std::unique_ptr<KeeperItem> Clone() const override;

    static void Describe(engine::reflect::TypeBuilder<Effect>& type);
};
