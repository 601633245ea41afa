#pragma once

#include <string>
#include <vector>

#include "engine/core/DateTime.h"

class Effect;

// The folded change of one (target, attribute) pair: absolute amount,
// percentage and required count of every effect on that pair.
//
// Building or merging a result never touches the inventory. A "Boost" effect
// only counts into InstantBoosts; whoever applies the result grants them
// (EffectHelper::GrantInstantBoosts), so checks can fold effects freely.
class EffectResult {
public:
    EffectResult() = default;
    explicit EffectResult(Effect& effect);
    EffectResult(const EffectResult&) = default;
    EffectResult& operator=(const EffectResult&) = default;

    // Negative: a consumption or a cost.
    float Add = 0;
    // The count the target must reach ("Equal" effects).
    float CurrentCount = 0;
    std::string TargetId;
    std::string Attribute;
    std::string ShowNote;
    std::vector<std::string> TargetEvents;
    std::vector<engine::DateTime> ExpirationDates;
    // The result has absorbed a consumption, so its amount is scaled even when negative.
    bool isConsumptionIntegrated = false;
    // "Boost" effects folded in, not yet granted.
    int InstantBoosts = 0;
    // Why a formula of the folded effects could not be evaluated; empty when
    // all could. A failed result must not be paid or applied.
    std::string FormulaError;

    // The percentage, in percent (10 means +10 %).
    float Mul() const { return _mul; }
    bool isConsumption() const { return Add < 0; }
    bool Failed() const { return !FormulaError.empty(); }

    // Clears the result and builds it from effect, as the constructor does.
    void SetEffect(Effect& effect);
    // Folds a further effect in; an effect on another pair is ignored.
    void AddEffect(Effect& effect);
    // Sums another result of the same pair in (amount, percentage, events).
    void AddEffectResult(const EffectResult& other);
    // Absorbs a consumption of the same pair against this result's percentage,
    // so that the applied amount is production x factor + consumption.
    void addScaledConsumptionEffectResult(const EffectResult& consumption);
    void MulEffectBy(float f);
    void MulAdditiveEffectBy(float x);
    float getMulProductionFactor() const { return _mul / 100 + 1; }

    // The amount to apply. A plain cost or consumption is never scaled.
    float CalculateAddResult() const;
    // The maximum change of a percentage "MaxCount" result.
    float CalculateMulResult() const;
    // The formula value of the effect; 0 (logged) when it cannot be evaluated.
    static float GetParsedResult(Effect& effect);

private:
    void fold(Effect& effect);
    void appendEventsAndExpiry(const Effect& effect);

    float _mul = 0;
    // Consumption absorbed while the factor was 0 (-100 %): dividing by it is
    // impossible, so it is kept apart and applied unscaled.
    float unscaledConsumption = 0;
    [[maybe_unused]] static constexpr float knowledgeSupport = -0.07f;
};
