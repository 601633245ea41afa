#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/Effect.h"
#include "framework/effects/EffectResult.h"
#include "framework/keepers/Keeper.h"

class EffectResults;

// The last required count ("Equal" effect) a purchase test looked at: what
// the player has and what is needed.
struct EffectRequirement {
    float Have = 0;
    float Need = 0;
};

class EffectsKeeper final : public Keeper<EffectsKeeper, Effect> {
public:
    explicit EffectsKeeper(Token);
    ~EffectsKeeper() override;

    std::string DebugDescription;
    // Carried for the data; nothing fills it.
    std::vector<EffectResult> EffectResultsList;

    // With needToAdd false: whether the effect could be used (a cost is
    // covered by an existing item), changing nothing. With needToAdd true:
    // the same check, then the amount is added to the target and its instant
    // boosts granted. False for no effect and for a formula that fails.
    bool TryUseEffect(Effect* effect, bool needToAdd);
    bool TryUseEffect(const std::shared_ptr<Effect>& effect, bool needToAdd) {
        return TryUseEffect(effect.get(), needToAdd);
    }

    // The purchase test on folded results: every cost (negative amount, never
    // scaled by percentages) is covered by an existing item and every required
    // count is reached. False for no results. Changes nothing.
    static bool CanUse(const EffectResults* results, EffectRequirement* lastRequirement = nullptr);
    // The same with each effect evaluated alone, not summed per target; false
    // for an empty list.
    static bool CanUse(const ItemList& effects, EffectRequirement* lastRequirement = nullptr);
};
