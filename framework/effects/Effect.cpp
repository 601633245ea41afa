/*
 * Builds, copies and registers effects. A cost is no separate type: it is an "Add" effect with a
 * negative amount, which EffectResult and EffectsKeeper recognise by its sign.
 */
#include "framework/effects/Effect.h"

std::shared_ptr<Effect> Effect::CreateSpentResource(const std::string& resourceId, float amount) {
    auto effect = std::make_shared<Effect>();
    effect->TargetId = resourceId;
    // Callers pass the cost as a positive number: 5 is stored as -5, and TryUseEffect then demands
    // a count of at least 5. A negative argument would turn the cost into a gain.
    effect->TargetAmount = -amount;
    effect->ResultType = "Add";
    return effect;
}

std::unique_ptr<KeeperItem> Effect::Clone() const { return std::make_unique<Effect>(*this); }

void Effect::Describe(engine::reflect::TypeBuilder<Effect>& type) {
    type.Base<KeeperItem>()
        .Field("DebugDescription", &Effect::DebugDescription)
        .Field("TargetId", &Effect::TargetId)
        .Field("TargetAttribute", &Effect::TargetAttribute)
        .Field("ResultType", &Effect::ResultType)
        .Field("TargetAmount", &Effect::TargetAmount)
        .Field("TargetAmount2", &Effect::TargetAmount2)
        .Field("Duration", &Effect::Duration)
        .Field("TargetEvent", &Effect::TargetEvent)
        .Field("RuleId", &Effect::RuleId)
        .Field("DescriptionLocId", &Effect::DescriptionLocId)
        .Field("Note", &Effect::Note)
        .Field("ShowNote", &Effect::ShowNote)
        .Field("BonusToResource", &Effect::BonusToResource)
        .Field("RpnFormula", &Effect::RpnFormula);
}
