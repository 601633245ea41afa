/*
 * Folds effects on one target and attribute into an amount, a percentage, a required count, events
 * and expiry dates. The effect's ResultType decides which of these it feeds, and anything that is
 * not a known operation is evaluated as a formula. Production and consumption are kept in one
 * amount by dividing the consumption by the production factor first, so that CalculateAddResult
 * can multiply the whole amount once. Formula errors are recorded, not thrown, so callers must ask
 * Failed() before using the numbers.
 */
#include "framework/effects/EffectResult.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/text/Format.h"
#include "framework/config/Constants.h"
#include "framework/effects/Effect.h"
#include "framework/effects/IEffectInventory.h"
#include "framework/formula/KeeperMathParser.h"

namespace {

constexpr std::string_view incMarker = "-INC";
constexpr std::string_view progressiveFormula = "ProgressiveFormula";

struct Parsed {
    float Value = 0;
    std::string Error;
};

// Takes the effect non-const because the evaluation may store the postfix formula in it.
Parsed parse(Effect& effect) {
    MathParserTK::KeeperMathParser parser;
    auto result = parser.GetResultForEffect(effect);
    return {result.Value, std::move(result.Error)};
}

}  // namespace

EffectResult::EffectResult(Effect& effect) { SetEffect(effect); }

void EffectResult::SetEffect(Effect& effect) {
    // Member by member rather than from a fresh result, so the texts and
    // lists keep their storage (the production tick refills results in place).
    // A new member must be reset here too.
    Add = 0;
    CurrentCount = 0;
    TargetId = effect.TargetId;
    Attribute = effect.TargetAttribute;
    ShowNote = effect.ShowNote;
    TargetEvents.clear();
    ExpirationDates.clear();
    isConsumptionIntegrated = false;
    InstantBoosts = 0;
    FormulaError.clear();
    _mul = 0;
    unscaledConsumption = 0;
    // fold only adds to the members, so every reset has to come before it.
    fold(effect);
}

// The note stays that of the effect the result was built from; only the folded values, events and
// dates grow.
void EffectResult::AddEffect(Effect& effect) {
    engine::Debug::Log("Add effect!!!!!!!!!!!!!!!!!");
    if (effect.TargetAttribute != Attribute || effect.TargetId != TargetId) return;
    fold(effect);
}

// Amounts and percentages add up separately and meet only in CalculateAddResult, so the order of
// the effects does not matter for them. "Add" 20, "Inc" 10 and "Inc" 15 give Add 20 and 25
// percent, applied as 20 x 1.25 = 25.
void EffectResult::fold(Effect& effect) {
    const std::string& type = effect.ResultType;
    if (type == Constants::addOperation) {
        Add += effect.TargetAmount;
    } else if (type == Constants::incOperation) {
        _mul += effect.TargetAmount;
    } else if (type == Constants::boostOperation) {
        ++InstantBoosts;
    } else if (type == Constants::equalOperation) {
        CurrentCount += effect.TargetAmount;
    } else if (type == progressiveFormula) {
        // The modification computes its progressive price itself.
    } else {
        Parsed value = parse(effect);
        // The first error is kept and later ones are dropped. A later good formula does not clear
        // it, so one bad formula fails the whole result.
        if (!value.Error.empty() && FormulaError.empty()) FormulaError = std::move(value.Error);
        if (type.find(incMarker) != std::string::npos)
            _mul += value.Value;
        else
            Add += value.Value;
    }
    // Runs for each kind of effect, also for a progressive formula that changes no number.
    appendEventsAndExpiry(effect);
}

// Splits at commas without trimming: "a,b" gives "a" and "b", while "a, b" gives "a" and " b". A
// trailing comma yields an empty last name; an empty text yields no event at all.
void EffectResult::appendEventsAndExpiry(const Effect& effect) {
    if (!effect.TargetEvent.empty()) {
        size_t start = 0;
        for (;;) {
            size_t comma = effect.TargetEvent.find(',', start);
            if (comma == std::string::npos) {
                TargetEvents.push_back(effect.TargetEvent.substr(start));
                break;
            }
            TargetEvents.push_back(effect.TargetEvent.substr(start, comma - start));
            start = comma + 1;
        }
    }
    if (effect.Duration > 0) {
        engine::DateTime expiry = engine::Time::Current().Now().AddSeconds(effect.Duration);
        int64_t ticks = expiry.Ticks();
        // Cuts the expiry down to a whole second by removing the remainder of the ticks, and keeps
        // the kind of the date.
        ExpirationDates.emplace_back(ticks - ticks % engine::TimeSpan::TicksPerSecond, expiry.Kind());
    }
}

void EffectResult::AddEffectResult(const EffectResult& other) {
    if (other.Attribute != Attribute || other.TargetId != TargetId) return;
    Add += other.Add;
    _mul += other._mul;
    unscaledConsumption += other.unscaledConsumption;
    InstantBoosts += other.InstantBoosts;
    if (FormulaError.empty()) FormulaError = other.FormulaError;
    TargetEvents.insert(TargetEvents.end(), other.TargetEvents.begin(), other.TargetEvents.end());
}

// Dividing by the factor cancels the multiplication CalculateAddResult does later. With Add 10, 50
// percent and a consumption of -3, the factor is 1.5, the scaled part is -2 and Add becomes 8; 8 x
// 1.5 = 12, which is 15 - 3. The division uses the percentage of this moment, so a percentage
// changed afterwards also scales the absorbed part. The consumption's own percentage is not used.
void EffectResult::addScaledConsumptionEffectResult(const EffectResult& consumption) {
    if (consumption.Attribute != Attribute || consumption.TargetId != TargetId) {
        engine::Debug::LogError(engine::text::Format("wrong effect: {0}, {1}", consumption.Attribute, consumption.TargetId));
        return;
    }
    const float factor = getMulProductionFactor();
    const float scaled = factor != 0 ? consumption.Add / factor : 0;
    // A factor very close to 0 can overflow the division to infinity; such a consumption is kept
    // unscaled, like one met at factor 0.
    if (factor != 0 && std::isfinite(scaled))
        Add += scaled;
    else
        unscaledConsumption += consumption.Add;
    unscaledConsumption += consumption.unscaledConsumption;
    if (FormulaError.empty()) FormulaError = consumption.FormulaError;
    TargetEvents.insert(TargetEvents.end(), consumption.TargetEvents.begin(), consumption.TargetEvents.end());
}

void EffectResult::MulEffectBy(float f) {
    Add *= f;
    _mul *= f;
    unscaledConsumption *= f;
}

void EffectResult::MulAdditiveEffectBy(float x) { _mul += x; }

// A plain cost of -10 stays -10 whatever the percentage. After a consumption is absorbed a
// negative Add must be scaled: Add 2 at factor 1.5 with a consumption of -6 becomes -2, and -2 x
// 1.5 = -3 is the right balance of 3 - 6.
float EffectResult::CalculateAddResult() const {
    if (Add < 0 && !isConsumptionIntegrated) return Add + unscaledConsumption;
    return Add * getMulProductionFactor() + unscaledConsumption;
}

// 25 percent of a maximum of 200 gives 50. Without a bound inventory the maximum counts as 0, and
// so does the result.
float EffectResult::CalculateMulResult() const {
    IEffectInventory* inventory = EffectInventory::Current();
    const float maxCount = inventory ? inventory->GetClearMaxCountOf(TargetId) : 0.0f;
    engine::Debug::Log(engine::text::Format("maxcount is: {0}", maxCount));
    return _mul / 100 * maxCount;
}

float EffectResult::GetParsedResult(Effect& effect) { return parse(effect).Value; }
