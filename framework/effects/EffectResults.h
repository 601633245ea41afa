#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/EffectResult.h"

class Effect;

// Results of many effects, at most one per (TargetId, Attribute) pair once
// folded. Results are shared: IntegrateConsumption moves a consumption result
// itself into the production set, as the production step expects.
class EffectResults {
public:
    using ResultPtr = std::shared_ptr<EffectResult>;

    EffectResults() = default;
    // Each effect folded in, in order.
    explicit EffectResults(const std::vector<std::shared_ptr<Effect>>& effects);
    // Becomes what the constructor makes of effects. Results nothing else
    // holds are rebuilt in place rather than made anew (the production tick
    // refills one set per owned row four times a second).
    void SetEffects(const std::vector<std::shared_ptr<Effect>>& effects);

    std::vector<ResultPtr> Results;

    int Count() const { return static_cast<int>(Results.size()); }
    // Null, with an error logged, for an index outside the list.
    ResultPtr operator[](int index) const;

    // The first result of the pair, or null.
    ResultPtr FindEffect(const std::string& target, const std::string& attribute) const;
    // A formula of some folded effect could not be evaluated.
    bool Failed() const;

    void AddEffect(Effect& effect);
    // Merged into the result of its pair, or appended as a copy.
    void AddEffectResult(const EffectResult& result);
    void CombineEffectResults(const EffectResults& second);
    // Results with a negative amount go to consumption, the rest to production.
    void SeparateEffects(EffectResults& production, EffectResults& consumption) const;
    void Multiply(float f);
    // Consumptions of a produced pair are absorbed by it; the others join the set.
    void IntegrateConsumption(const EffectResults& consumption);
    // Adds the global production rate (plus the "!global" result, which is
    // removed) to the percentage of the pairs of "globalproduction_effect".
    void IntegrateGlobal(float accumulatedGlobalRate);
    void Dump(std::string& buffer, int indent, const std::string& title) const;
};
