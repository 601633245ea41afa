#pragma once

#include "engine/anim/Sequence.h"
#include "engine/ui/Math.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine

namespace Utils {

// Canned sequences for recurring UI effects. Each sequence is bound to the
// element it animates, so it ends silently when that element is destroyed
// instead of looping on with nothing to move.
class TweenExtensions {
public:
    // Swell to scale, shrink back, rest for delay; endless, kept after
    // completing, and paused until Play().
    static engine::Sequence& CreatePulseSequence(engine::RectTransform& rect, float scale, float time, float delay);
    // Swell while fading to 1 / scale, then back; endless, kept after
    // completing, and paused until Play().
    static engine::Sequence& CreateGlowSequence(engine::CanvasGroup& group, float scale, float time);
    // Turns by angle clockwise over duration, endlessly, from now.
    static engine::Sequence& CreateRotateSequence(engine::RectTransform& rect, float angle, float duration);
    // Pops up by scale while moving to endPosition, then changes the text's
    // colour to endColor; once.
    static engine::Sequence& CreateFlyTextSequence(engine::RectTransform& rect, engine::Text& text, float scale,
                                                   float showTime, float hideTime, engine::Vector2 endPosition,
                                                   engine::Color endColor, float scaleOvershoot);
};

}  // namespace Utils
