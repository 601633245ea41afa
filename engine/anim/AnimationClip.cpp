/*
 * Evaluates keyframe curves and puts clips in order for playback. KeyAt and Evaluate rely on keys
 * sorted by time, so Prepare has to run once the lists are filled and before sampling.
 * ParseAnimatedProperty turns the property names of clip data into enum values.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

namespace engine {

const Keyframe* AnimationCurve::KeyAt(float time) const {
    // Starting at the first key makes it hold for earlier times too; null comes back only for a
    // curve without keys.
    const Keyframe* found = Keys.empty() ? nullptr : &Keys.front();
    for (const auto& key : Keys) {
        // Of several keys at the same time, the last one wins.
        if (key.Time > time) break;
        found = &key;
    }
    return found;
}

float AnimationCurve::Evaluate(float time) const {
    if (Keys.empty()) return 0;
    if (Property == AnimatedProperty::Active || Property == AnimatedProperty::Sprite) return KeyAt(time)->Value;
    if (time <= Keys.front().Time) return Keys.front().Value;
    if (time >= Keys.back().Time) return Keys.back().Value;
    // The two tests above leave time strictly inside the range, so next is never the first key nor
    // the end. Keys of 10 at 0 s and 20 at 2 s give 12.5 at 0.5 s.
    auto next = std::upper_bound(Keys.begin(), Keys.end(), time, [](float t, const Keyframe& k) { return t < k.Time; });
    auto prev = next - 1;
    float span = next->Time - prev->Time;
    if (span <= 0) return next->Value;
    return prev->Value + (next->Value - prev->Value) * ((time - prev->Time) / span);
}

void AnimationClip::Prepare() {
    float last = 0;
    for (auto& curve : Curves) {
        // The stable sort keeps keys of equal time in their given order, which decides the value
        // after a jump.
        std::stable_sort(curve.Keys.begin(), curve.Keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
        if (!curve.Keys.empty()) last = std::max(last, curve.Keys.back().Time);
    }
    std::stable_sort(Events.begin(), Events.end(), [](const AnimationEvent& a, const AnimationEvent& b) { return a.Time < b.Time; });
    if (!Events.empty()) last = std::max(last, Events.back().Time);
    // A given length stays, even when it is shorter than the last key.
    if (Length <= 0) Length = last;
}

bool ParseAnimatedProperty(const std::string& name, AnimatedProperty& out) {
    static const std::pair<const char*, AnimatedProperty> names[] = {
        {"Alpha", AnimatedProperty::Alpha},
        {"CanvasGroup.Alpha", AnimatedProperty::CanvasGroupAlpha},
        {"Color.r", AnimatedProperty::ColorR},
        {"Color.g", AnimatedProperty::ColorG},
        {"Color.b", AnimatedProperty::ColorB},
        {"Color.a", AnimatedProperty::ColorA},
        {"Scale.x", AnimatedProperty::ScaleX},
        {"Scale.y", AnimatedProperty::ScaleY},
        {"Scale.z", AnimatedProperty::ScaleZ},
        {"Position.x", AnimatedProperty::PositionX},
        {"Position.y", AnimatedProperty::PositionY},
        {"Position.z", AnimatedProperty::PositionZ},
        {"Rotation.x", AnimatedProperty::RotationX},
        {"Rotation.y", AnimatedProperty::RotationY},
        {"Rotation.z", AnimatedProperty::RotationZ},
        {"FillAmount", AnimatedProperty::FillAmount},
        {"Active", AnimatedProperty::Active},
        {"Sprite", AnimatedProperty::Sprite},
    };
    for (const auto& [text, property] : names) {
        if (name == text) {
            out = property;
            return true;
        }
    }
    // An unknown name leaves out untouched.
    return false;
}

}  // namespace engine
