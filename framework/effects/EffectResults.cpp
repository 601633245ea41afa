/*
 * Keeps a list of folded results and looks them up by target and attribute. Effects and other sets
 * are merged row by row: a matching row absorbs the new one, otherwise a row is appended.
 * Consumption and the global rate are then worked into the production rows. The order of those two
 * matters, because absorbing a consumption divides by the row's percentage at that moment. Rows
 * are shared pointers, so a change to a row shows in every set that holds it.
 */
#include "framework/effects/EffectResults.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/text/Format.h"
#include "framework/config/Constants.h"
#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"

EffectResults::EffectResults(const std::vector<std::shared_ptr<Effect>>& effects) {
    for (const auto& effect : effects)
        if (effect) AddEffect(*effect);
}

// The first used rows are finished; those behind them are left over from the previous fill. The
// search therefore stops at used, where FindEffect could match a stale row and add to its old
// numbers.
void EffectResults::SetEffects(const std::vector<std::shared_ptr<Effect>>& effects) {
    std::size_t used = 0;
    for (const auto& effect : effects) {
        if (!effect) continue;
        EffectResult* found = nullptr;
        for (std::size_t i = 0; i < used; ++i) {
            if (Results[i]->TargetId == effect->TargetId && Results[i]->Attribute == effect->TargetAttribute) {
                found = Results[i].get();
                break;
            }
        }
        if (found) {
            found->AddEffect(*effect);
            continue;
        }
        // A use count of 1 means that only this list holds the row. A row held elsewhere is
        // replaced by a new object, since refilling it would change the numbers under the other
        // holder.
        if (used < Results.size() && Results[used] && Results[used].use_count() == 1)
            Results[used]->SetEffect(*effect);
        else if (used < Results.size())
            Results[used] = std::make_shared<EffectResult>(*effect);
        else
            Results.push_back(std::make_shared<EffectResult>(*effect));
        ++used;
    }
    // Drops the stale rows when this fill needed fewer than the last.
    Results.resize(used);
}

EffectResults::ResultPtr EffectResults::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        engine::Debug::LogError("EffectResults: index " + std::to_string(index) + " is outside the " +
                                std::to_string(Count()) + " results");
        return nullptr;
    }
    return Results[static_cast<size_t>(index)];
}

// A linear search that hands out the shared row itself, not a copy, so callers such as AddEffect
// change the set through it.
EffectResults::ResultPtr EffectResults::FindEffect(const std::string& target, const std::string& attribute) const {
    for (const ResultPtr& result : Results)
        if (result->TargetId == target && result->Attribute == attribute) return result;
    return nullptr;
}

bool EffectResults::Failed() const {
    return std::any_of(Results.begin(), Results.end(), [](const ResultPtr& result) { return result->Failed(); });
}

void EffectResults::AddEffect(Effect& effect) {
    if (ResultPtr found = FindEffect(effect.TargetId, effect.TargetAttribute))
        found->AddEffect(effect);
    else
        Results.push_back(std::make_shared<EffectResult>(effect));
}

// The appended row is a copy, so later changes here leave the source row alone.
void EffectResults::AddEffectResult(const EffectResult& result) {
    if (ResultPtr found = FindEffect(result.TargetId, result.Attribute))
        found->AddEffectResult(result);
    else
        Results.push_back(std::make_shared<EffectResult>(result));
}

void EffectResults::CombineEffectResults(const EffectResults& second) {
    // By index over the starting size: second may be this set. The rows
    // themselves are shared, so growing the list moves none of them.
    const size_t count = second.Results.size();
    for (size_t i = 0; i < count; ++i) AddEffectResult(*second.Results[i]);
}

// Adds into the two sets without clearing them. A result with amount 0, such as a pure percentage,
// goes to production. The split looks at the raw Add, before any percentage.
void EffectResults::SeparateEffects(EffectResults& production, EffectResults& consumption) const {
    const size_t count = Results.size();
    for (size_t i = 0; i < count; ++i) {
        const ResultPtr result = Results[i];
        if (result->Add < 0)
            consumption.AddEffectResult(*result);
        else
            production.AddEffectResult(*result);
    }
}

void EffectResults::Multiply(float f) {
    for (const ResultPtr& result : Results) result->MulEffectBy(f);
}

// Expects the percentages of this set to be final. If a consumption of -3 is absorbed at factor
// 1.5 it is stored as -2, and raising the factor to 2 afterwards would apply it as -4.
void EffectResults::IntegrateConsumption(const EffectResults& consumption) {
    const size_t count = consumption.Results.size();
    for (size_t i = 0; i < count; ++i) {
        const ResultPtr result = consumption.Results[i];
        if (ResultPtr producer = FindEffect(result->TargetId, result->Attribute)) {
            producer->isConsumptionIntegrated = true;
            producer->addScaledConsumptionEffectResult(*result);
        } else {
            // The row is shared with the consumption set, not copied, so the flag and later
            // changes such as Multiply show there too. The flag also makes CalculateAddResult
            // scale this row by its own percentage.
            result->isConsumptionIntegrated = true;
            Results.push_back(result);
        }
    }
}

// Both the amount and the percentage of the global row count as percentage points: a rate of 5
// with a row of Add 2 and 3 percent gives 10, and a target at 20 percent rises to 30.
void EffectResults::IntegrateGlobal(float accumulatedGlobalRate) {
    const std::string globalId(Constants::globalRes);
    const std::string count(Constants::Count);
    auto global = std::find_if(Results.begin(), Results.end(), [&](const ResultPtr& result) {
        return result->TargetId == globalId && result->Attribute == count;
    });
    if (global != Results.end()) {
        accumulatedGlobalRate += (*global)->Add + (*global)->Mul();
        // The values are read before this, as erasing ends the iterator's validity. The row goes
        // even when the total turns out to be 0 or less, so it is not applied as a resource of its
        // own.
        Results.erase(global);
    }
    if (accumulatedGlobalRate <= 0) return;
    const std::string globalEffects(Constants::globalProductionEffect);
    // The listed effects serve only to name the pairs to raise; their amounts are not read. A pair
    // missing from this set is skipped, and one listed twice is raised twice.
    for (const auto& effect : EffectsKeeper::Instance().GetAllById(globalEffects)) {
        if (!effect) continue;
        if (ResultPtr target = FindEffect(effect->TargetId, effect->TargetAttribute))
            target->MulAdditiveEffectBy(accumulatedGlobalRate);
    }
}

// Appends to buffer and keeps what it already holds. A title moves the rows two spaces further in,
// and a negative indent counts as 0.
void EffectResults::Dump(std::string& buffer, int indent, const std::string& title) const {
    if (!title.empty()) {
        buffer.append(static_cast<size_t>(std::max(indent, 0)), ' ');
        buffer += title;
        buffer += '\n';
        indent += 2;
    }
    for (const ResultPtr& result : Results) {
        buffer.append(static_cast<size_t>(std::max(indent, 0)), ' ');
        buffer += engine::text::Format("add={0}, mul={1}, count={2}, target={3}, attribute={4}", result->Add,
                                       result->Mul(), result->CurrentCount, result->TargetId, result->Attribute);
        buffer += '\n';
    }
}
