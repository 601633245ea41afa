#pragma once

#include <string>

#include "engine/ui/Math.h"

class Effect;
class EffectResult;
class IEffectFeedback;

namespace engine {
class RectTransform;
}

class EffectHelper {
public:
    // Thirty minutes of the target's production of the last production step
    // (its unscaled amount, rounded to 3 decimals), added to the target.
    static void InstantBoostForResource(const Effect& effect);
    // The apply side of "Boost" effects: one instant boost per boost folded
    // into the result. Only paths that apply a result call this.
    static void GrantInstantBoosts(const EffectResult& result);

    // The flying icons, drawn by the bound feedback.
    static void CreateBoughtEffect(engine::Vector2 startPoint, engine::Vector2 endPoint, const std::string& iconId,
                                   int count);
    static void CreateBoughtEffect(const engine::RectTransform& from, const engine::RectTransform& to,
                                   const std::string& iconId, float count);
    static void CreateResourceBoughtEffect(const engine::RectTransform& from, const std::string& iconId, float count);

    // nullptr returns to the do-nothing default.
    static void BindFeedback(IEffectFeedback* feedback);
};
