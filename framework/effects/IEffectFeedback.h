#pragma once

#include <string>

#include "engine/ui/Math.h"

namespace engine {
class RectTransform;
}

// The flying icons shown after a purchase. The screen layer implements them;
// until it binds one, EffectHelper uses this do-nothing default.
class IEffectFeedback {
public:
    virtual ~IEffectFeedback() = default;

    // From one viewport point to another, with count particles.
    virtual void CreateBoughtEffect(engine::Vector2 /*startPoint*/, engine::Vector2 /*endPoint*/,
                                    const std::string& /*iconId*/, int /*count*/) {}
    // Between two transforms; at most 20 particles, count cut to a whole number.
    virtual void CreateBoughtEffect(const engine::RectTransform& /*from*/, const engine::RectTransform& /*to*/,
                                    const std::string& /*iconId*/, float /*count*/) {}
    // Towards the resource list the resource panel shows; count rounded up.
    virtual void CreateResourceBoughtEffect(const engine::RectTransform& /*from*/, const std::string& /*iconId*/,
                                            float /*count*/) {}
};
