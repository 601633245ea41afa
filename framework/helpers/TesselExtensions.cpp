/*
 * Helpers for colours, delayed calls, movement along points and screen rectangles. Both DoLater
 * forms wrap a coroutine that waits, then calls back, and start it on the given component. Both
 * path methods share one template that builds the sequence and differ just in the tween they
 * supply for a leg. No state is kept here; what outlives a call is held by the returned routine or
 * sequence.
 */
#include "framework/helpers/TesselExtensions.h"

#include <cstdio>

#include "engine/anim/TweenExtensions.h"
#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Utils {

std::string TesselExtensions::GetHex(const engine::Color& color) {
    engine::Color32 c = color.ToColor32();
    // Room for the hash sign, eight digits and the terminator; channels 255, 128, 0, 255 give
    // #FF8000FF.
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return text;
}

// The callback is taken by value because the coroutine resumes after the caller has returned: a
// value parameter lives in the coroutine's own frame, while a reference could dangle by then. An
// empty callback just lets the routine end.
engine::Routine TesselExtensions::DoLaterEnumerator(float delay, std::function<void()> callback) {
    co_await engine::WaitForSeconds(delay);
    if (callback) callback();
}

engine::Routine TesselExtensions::DoLaterEnumerator(std::function<void()> callback) {
    co_await engine::NextFrame{};
    if (callback) callback();
}

engine::RoutineHandle TesselExtensions::DoLater(engine::Component& component, float delay, std::function<void()> callback) {
    return component.StartCoroutine(DoLaterEnumerator(delay, std::move(callback)));
}

engine::RoutineHandle TesselExtensions::DoLater(engine::Component& component, std::function<void()> callback) {
    return component.StartCoroutine(DoLaterEnumerator(std::move(callback)));
}

namespace {

template <typename Move>
engine::Sequence& Path(engine::RectTransform& rect, const std::vector<engine::Vector3>& path, float duration,
                       engine::Ease ease, Move move) {
    auto& sequence = engine::Sequence::Create();
    // Three points over 1.5 seconds get 0.5 each. The test avoids dividing by zero; an empty path
    // yields a sequence with no legs.
    const float leg = path.empty() ? 0 : duration / static_cast<float>(path.size());
    for (const engine::Vector3& point : path) sequence.Append(move(rect, point, leg));
    // The ease is set on the sequence and not on the legs, so speed varies over the whole path
    // instead of starting and stopping at each point.
    sequence.SetEase(ease).SetTarget(&rect);
    return sequence;
}

}  // namespace

engine::Sequence& TesselExtensions::DoAnchorPath(engine::RectTransform& rect, const std::vector<engine::Vector3>& path,
                                                 float duration, engine::Ease ease) {
    return Path(rect, path, duration, ease,
                [](engine::RectTransform& r, engine::Vector3 p, float d) -> engine::Tween& {
                    // The points are local positions, as they go to DOLocalMove and not to an
                    // anchored-position tween.
                    return engine::DOLocalMove(r, p, d);
                });
}

engine::Sequence& TesselExtensions::DoWorldPath(engine::RectTransform& rect, const std::vector<engine::Vector3>& path,
                                                float duration, engine::Ease ease) {
    return Path(rect, path, duration, ease,
                [](engine::RectTransform& r, engine::Vector3 p, float d) -> engine::Tween& {
                    return engine::DOMove(r, p, d);
                });
}

engine::Rect TesselExtensions::GetScreenRect(const engine::RectTransform& rect) {
    const engine::Rect local = rect.GetRect();
    if (!rect.GetGameObject().GetComponentInParent<engine::Canvas>()) {
        engine::Debug::LogError("Canvas wasn't not found");
        return local;
    }
    // Every canvas here is drawn as a screen overlay, so world space is screen
    // pixels and no camera takes part.
    const engine::Vector3 corner = rect.TransformPoint({local.x, local.y, 0});
    return {corner.x, corner.y, local.width, local.height};
}

}  // namespace Utils
