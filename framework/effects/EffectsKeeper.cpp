/*
 * Decides whether effects can be paid for and, on request, applies a single one. Each test folds
 * or reads EffectResult rows, rejects failed formulas, and compares costs with the counts of the
 * bound inventory. The CanUse tests only read; TryUseEffect is the one path that writes, and only
 * after its check has passed.
 */
#include "framework/effects/EffectsKeeper.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "framework/effects/EffectHelper.h"
#include "framework/effects/EffectResults.h"
#include "framework/effects/IEffectInventory.h"

namespace {

// An unbound inventory and a missing item both give no value, and the cost checks refuse either
// one. That differs from a count of 0, which still covers a cost of 0.
std::optional<float> countOf(const std::string& id) {
    IEffectInventory* inventory = EffectInventory::Current();
    return inventory ? inventory->FindCountOf(id) : std::nullopt;
}

// The required count of result, when it has one; have and need are recorded.
bool requirementMet(const EffectResult& result, EffectRequirement* lastRequirement) {
    if (result.CurrentCount <= 0) return true;
    const float have = countOf(result.TargetId).value_or(0.0f);
    if (lastRequirement) *lastRequirement = {have, result.CurrentCount};
    return have >= result.CurrentCount;
}

}  // namespace

EffectsKeeper::EffectsKeeper(Token) {}
EffectsKeeper::~EffectsKeeper() = default;

// A cost may use up the last unit: with 5 held, -5 leaves 0 and passes, while -6 would leave -1
// and fails. Gains need no existing item.
bool EffectsKeeper::TryUseEffect(Effect* effect, bool needToAdd) {
    if (!effect) return false;
    const EffectResult result(*effect);
    if (result.Failed()) return false;
    if (result.Add < 0) {
        const std::optional<float> count = countOf(result.TargetId);
        if (!count || *count + result.Add < 0) return false;
        if (!needToAdd) return true;
    } else if (!needToAdd) {
        return true;
    }
    IEffectInventory* inventory = EffectInventory::Current();
    if (!inventory) {
        engine::Debug::LogError("EffectsKeeper.TryUseEffect: no inventory is bound; " + result.TargetId +
                                " is left unchanged");
        return false;
    }
    // Reached only after the check and with an inventory bound, so a refused effect grants no
    // boosts. The amount added next is the raw Add, without percentages.
    EffectHelper::GrantInstantBoosts(result);
    inventory->AddToInventory(result.TargetId, result.Add);
    return true;
}

// Stops at the first row that fails. lastRequirement holds the last required count compared up to
// then, and is left untouched when no row had one.
bool EffectsKeeper::CanUse(const EffectResults* results, EffectRequirement* lastRequirement) {
    if (!results) return false;
    for (const auto& result : results->Results) {
        if (result->Failed()) return false;
        if (result->Add < 0) {
            const std::optional<float> count = countOf(result->TargetId);
            if (!count || *count + result->Add < 0) return false;
        }
        if (!requirementMet(*result, lastRequirement)) return false;
    }
    return true;
}

// Two costs of 3 on one target both pass with 5 held, because each is compared with the full
// count. Folded into one result they would be -6 and fail.
bool EffectsKeeper::CanUse(const ItemList& effects, EffectRequirement* lastRequirement) {
    if (effects.empty()) return false;
    for (const ItemPtr& effect : effects) {
        if (!effect) continue;
        const EffectResult result(*effect);
        if (result.Failed()) return false;
        if (result.Add < 0) {
            const float cost = std::fabs(result.Add);
            const std::optional<float> count = countOf(result.TargetId);
            if (!count || *count < cost || *count - cost < 0) return false;
        }
        if (!requirementMet(result, lastRequirement)) return false;
    }
    return true;
}

REGISTER_KEEPER(EffectsKeeper);
