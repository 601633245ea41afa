/*
 * Grants instant boosts and passes purchase animations on to whichever feedback is bound. Boosts
 * read the production of the last step from the bound inventory and write the amount back to it.
 * Animation calls go through feedback(), so they work with or without a bound receiver.
 */
#include "framework/effects/EffectHelper.h"

#include "engine/core/Debug.h"
#include "engine/text/Rounding.h"
#include "framework/config/Constants.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/IEffectFeedback.h"
#include "framework/effects/IEffectInventory.h"

namespace {

// Returned by reference so that BindFeedback can assign through it. The pointer is not owned:
// whoever binds an object must keep it alive or bind nullptr first.
IEffectFeedback*& boundFeedback() {
    static IEffectFeedback* feedback = nullptr;
    return feedback;
}

IEffectFeedback& feedback() {
    static IEffectFeedback none;
    IEffectFeedback* bound = boundFeedback();
    return bound ? *bound : none;
}

void instantBoost(const std::string& targetId) {
    IEffectInventory* inventory = EffectInventory::Current();
    if (!inventory) {
        engine::Debug::LogError("Instant boost for " + targetId + ": no inventory is bound");
        return;
    }
    double amount = 0;
    if (const EffectResults* production = inventory->LastProductionResults()) {
        if (auto result = production->FindEffect(targetId, std::string(Constants::Count)))
            amount = engine::text::RoundHalfToEven(static_cast<double>(result->Add), 3) *
                     Constants::SecondsInThirtyMinutes;
    }
    inventory->AddToInventory(targetId, static_cast<float>(amount));
}

}  // namespace

void EffectHelper::InstantBoostForResource(const Effect& effect) { instantBoost(effect.TargetId); }

// Three folded boosts add the thirty-minute amount three times; zero adds nothing. The count is
// not cleared, so granting the same result again pays again.
void EffectHelper::GrantInstantBoosts(const EffectResult& result) {
    for (int i = 0; i < result.InstantBoosts; ++i) instantBoost(result.TargetId);
}

void EffectHelper::CreateBoughtEffect(engine::Vector2 startPoint, engine::Vector2 endPoint, const std::string& iconId,
                                      int count) {
    feedback().CreateBoughtEffect(startPoint, endPoint, iconId, count);
}

void EffectHelper::CreateBoughtEffect(const engine::RectTransform& from, const engine::RectTransform& to,
                                      const std::string& iconId, float count) {
    feedback().CreateBoughtEffect(from, to, iconId, count);
}

void EffectHelper::CreateResourceBoughtEffect(const engine::RectTransform& from, const std::string& iconId,
                                              float count) {
    feedback().CreateResourceBoughtEffect(from, iconId, count);
}

void EffectHelper::BindFeedback(IEffectFeedback* bound) { boundFeedback() = bound; }
