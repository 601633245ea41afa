/*
 * Builds ready-made tween sequences for pulsing, glowing, rotating and flying text. In each,
 * Append starts a new step after the previous ones and Join runs a tween alongside the latest
 * step, so the order of the calls is the timeline. Pulse and glow come back paused for the caller
 * to play and replay; rotation and flying text are not paused. The sequences belong to the engine,
 * and callers get a reference.
 */
#include "framework/helpers/TweenExtensions.h"

#include "engine/anim/TweenExtensions.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Utils {

namespace {
engine::Vector3 Uniform(float value) { return {value, value, value}; }
}  // namespace

// One round lasts twice time plus delay: 0.3 and 1 give 1.6 seconds. The way back ends at scale 1,
// not at the scale the element had before.
engine::Sequence& TweenExtensions::CreatePulseSequence(engine::RectTransform& rect, float scale, float time,
                                                       float delay) {
    auto& sequence = engine::Sequence::Create();
    sequence.Append(engine::DOScale(rect, Uniform(scale), time).SetEase(engine::Ease::InOutBack))
        .Append(engine::DOScale(rect, Uniform(1), time).SetEase(engine::Ease::Linear))
        .AppendInterval(delay);
    // Without SetAutoKill(false) the engine could discard the sequence once it completes, and a
    // reference kept for later replay would be stale.
    sequence.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetTarget(&rect).Pause();
    return sequence;
}

// Here time covers the whole round, half out and half back. A scale of 1.25 fades to 0.8; scales
// above 1 keep that alpha between 0 and 1, and zero must not be passed.
engine::Sequence& TweenExtensions::CreateGlowSequence(engine::CanvasGroup& group, float scale, float time) {
    const float half = time * 0.5f;
    auto& sequence = engine::Sequence::Create();
    engine::RectTransform* rect = engine::RectTransform::Of(group.GetGameObject());
    // Without a rect the group still glows; Join at the start runs with nothing.
    if (rect) sequence.Append(engine::DOScale(*rect, Uniform(scale), half).SetEase(engine::Ease::OutQuad));
    sequence.Join(engine::DOFade(group, 1 / scale, half).SetEase(engine::Ease::OutQuad));
    if (rect) {
        sequence.Append(engine::DOScale(*rect, Uniform(1), half).SetEase(engine::Ease::InQuad))
            .Join(engine::DOFade(group, 1, half).SetEase(engine::Ease::InQuad));
    } else {
        // Has to be Append: with no scale step before it, a Join would run this fade together with
        // the fade out.
        sequence.Append(engine::DOFade(group, 1, half).SetEase(engine::Ease::InQuad));
    }
    sequence.SetLoops(-1, engine::LoopType::Restart).SetAutoKill(false).SetTarget(&group).Pause();
    return sequence;
}

engine::Sequence& TweenExtensions::CreateRotateSequence(engine::RectTransform& rect, float angle, float duration) {
    auto& sequence = engine::Sequence::Create();
    // The minus makes a positive angle turn clockwise, and FastBeyond360 lets it exceed a full
    // turn. Each loop restarts from the beginning, so 360 runs on smoothly while 90 jumps back.
    sequence.Append(engine::DORotate(rect, {0, 0, -angle}, duration, engine::RotateMode::FastBeyond360)
                        .SetEase(engine::Ease::Linear));
    sequence.SetLoops(-1, engine::LoopType::Restart).SetTarget(&rect);
    return sequence;
}

engine::Sequence& TweenExtensions::CreateFlyTextSequence(engine::RectTransform& rect, engine::Text& text, float scale,
                                                         float showTime, float hideTime, engine::Vector2 endPosition,
                                                         engine::Color endColor, float scaleOvershoot) {
    auto& sequence = engine::Sequence::Create();
    sequence
        .Append(
            engine::DOScale(rect, rect.LocalScale() * scale, showTime).SetEase(engine::Ease::OutBack, scaleOvershoot))
        .Join(engine::DOAnchorPos(rect, endPosition, showTime).SetEase(engine::Ease::InOutSine))
        .Append(engine::DOColor(text, endColor, hideTime).SetEase(engine::Ease::InQuad));
    sequence.SetTarget(&rect);
    return sequence;
}

}  // namespace Utils
