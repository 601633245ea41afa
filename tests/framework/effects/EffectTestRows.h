/*
 * Builds a shared effect whose id is the same "fx" each time, so tests tell effects apart by
 * target and type; the attribute defaults to "Count".
 */
#pragma once

#include <memory>
#include <string>

#include "framework/effects/Effect.h"

namespace effects_test {

inline std::shared_ptr<Effect> MakeEffect(std::string target, std::string type, float amount = 0,
                                          std::string attribute = "Count") {
    auto effect = std::make_shared<Effect>();
    effect->Id = "fx";
    effect->TargetId = std::move(target);
    effect->TargetAttribute = std::move(attribute);
    effect->ResultType = std::move(type);
    effect->TargetAmount = amount;
    return effect;
}

}  // namespace effects_test
