/*
 * Builds a row from a few values, registers it with its keeper singleton and returns the shared
 * pointer it was registered with.
 */
#pragma once

// Resource and effect rows of the economy's hand-made test tables.

#include <memory>
#include <string>

#include "framework/effects/Effect.h"
#include "framework/effects/EffectsKeeper.h"
#include "framework/keepers/Resource.h"
#include "framework/keepers/ResourcesKeeper.h"

namespace economy_test {

// An aggregate with defaults, so a test can name just the fields it cares about in the braces.
struct ResourceShape {
    float MaxCountAtStart = -1;
    bool IsRaw = false;
    bool AddStorageBonus = false;
    float CountAtStart = 0;
    std::string DebugDescription{};
    std::string Tag{};
};

// The row goes into a process-wide keeper, so it can reach the next test unless the keepers are
// reset in between. It is filled in completely before Add.
inline std::shared_ptr<Resource> AddResourceRow(const std::string& id, const ResourceShape& shape = {}) {
    auto row = std::make_shared<Resource>();
    row->Id = id;
    row->MaxCountAtStart = shape.MaxCountAtStart;
    row->IsRaw = shape.IsRaw;
    row->AddStorageBonus = shape.AddStorageBonus;
    row->CountAtStart = shape.CountAtStart;
    row->DebugDescription = shape.DebugDescription;
    row->Tag = shape.Tag;
    ResourcesKeeper::Instance().Add(row);
    return row;
}

// The strings are stored unchecked, so a misspelt attribute or result type is not noticed here.
inline std::shared_ptr<Effect> AddEffectRow(const std::string& id, const std::string& targetId,
                                            const std::string& attribute, const std::string& resultType, float amount,
                                            const std::string& targetEvent = "") {
    auto effect = std::make_shared<Effect>();
    effect->Id = id;
    effect->TargetId = targetId;
    effect->TargetAttribute = attribute;
    effect->ResultType = resultType;
    effect->TargetAmount = amount;
    effect->TargetEvent = targetEvent;
    EffectsKeeper::Instance().Add(effect);
    return effect;
}

}  // namespace economy_test
