#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Ease.h"
#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Math.h"

namespace engine {
class RectTransform;
}

namespace Utils {

class TesselExtensions {
public:
    static engine::Color SetAlpha(const engine::Color& color, float alpha) { return color.WithAlpha(alpha); }
    // "#RRGGBBAA", upper-case digits.
    static std::string GetHex(const engine::Color& color);

    // Calls callback once, delay seconds of game time from now, from a routine
    // on component (so it stops with the component).
    static engine::RoutineHandle DoLater(engine::Component& component, float delay, std::function<void()> callback);
    // Calls callback on the next frame. There is no fixed-step physics update
    // here; the next frame is the nearest step.
    static engine::RoutineHandle DoLater(engine::Component& component, std::function<void()> callback);
    static engine::Routine DoLaterEnumerator(float delay, std::function<void()> callback);
    static engine::Routine DoLaterEnumerator(std::function<void()> callback);

    // Moves the element through the points in turn, each leg taking an equal
    // share of duration; ease shapes the whole trip, the legs keep the default ease.
    static engine::Sequence& DoAnchorPath(engine::RectTransform& rect, const std::vector<engine::Vector3>& path,
                                          float duration, engine::Ease ease);
    // The same in world positions.
    static engine::Sequence& DoWorldPath(engine::RectTransform& rect, const std::vector<engine::Vector3>& path,
                                         float duration, engine::Ease ease);

    // The element's rect with its lower-left corner in screen pixels; the size
    // stays in the element's own units. Without a canvas above it (logged as
    // an error), its local rect.
    static engine::Rect GetScreenRect(const engine::RectTransform& rect);

    // The first active component of type T in the loaded scenes that satisfies
    // predicate, or null.
    template <typename T>
    static T* FindComponentOfType(const std::function<bool(const T&)>& predicate) {
        for (T* component : engine::FindObjectsOfType<T>(false))
            if (component && (!predicate || predicate(*component))) return component;
        return nullptr;
    }
};

}  // namespace Utils
