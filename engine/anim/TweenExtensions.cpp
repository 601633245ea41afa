/*
 * Builds tweens that drive UI component properties. Most functions pair a getter with a setter and
 * pass both to Bound, which wraps them in handle-checked closures for Tween::To and sets the
 * component as the target. Rotations pass through Rotate, which adds the handling of each mode.
 * Paths pass through Path, which tweens a fraction from 0 to 1 and lets PointOnPath turn it into a
 * position. Unless From fixes it, the start value is read when the tween leaves its delay, not
 * when the function is called.
 */
#include "engine/anim/TweenExtensions.h"

#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Lambdas capture a handle, not the component: a tween outliving it writes nothing.
template <typename C, typename T, typename Get, typename Set>
Tweener<T>& Bound(C& component, T end, float duration, Get get, Set set) {
    Handle<C> handle(component);
    auto& tween = Tween::To<T>(
        [handle, get]() -> T {
            // The default value below only gives the getter something to return; the setter makes
            // its own check, so it is not written to a lost component.
            if (C* c = handle.Get()) return get(*c);
            return T{};
        },
        [handle, set](T value) {
            if (C* c = handle.Get()) set(*c, value);
        },
        end, duration);
    // The target is what DOKill matches on and what TargetLost() watches. SetTarget returns a
    // plain Tween&, so it is called on its own line to keep the Tweener<T>& for the caller.
    tween.SetTarget(&component);
    return tween;
}

// Brings an angle difference into the range above -180 and up to 180. std::fmod keeps the sign of
// its input, so both sides need a correction: 350 becomes -10, -270 becomes 90, and -180 becomes
// 180.
float WrapDelta(float delta) {
    delta = std::fmod(delta, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta <= -180) delta += 360;
    return delta;
}

// FastBeyond360 takes neither branch, so the raw angles are interpolated as given: from 0 to 720
// makes two full turns.
Tweener<Vector3>& Rotate(RectTransform& rect, Vector3 end, float duration, RotateMode mode) {
    auto& tween = Bound(rect, end, duration, [](RectTransform& r) { return r.LocalEulerAngles(); },
                        [](RectTransform& r, Vector3 v) { r.SetLocalEulerAngles(v); });
    if (mode == RotateMode::LocalAxisAdd) {
        // Startup then uses the end angles themselves as the change: 90 on an axis that starts at
        // 30 ends at 120.
        tween.SetRelative(true);
    } else if (mode == RotateMode::Fast) {
        // Aim at the nearest equivalent of the end angles, once the start angles are known.
        tween.OnStartup([](Vector3& start, Vector3& aim) {
            // From 350 to 10 the raw difference is -340, which wraps to 20, so the aim becomes 370
            // and the turn is 20 degrees forwards. Startup runs this hook before it computes the
            // change, so the adjusted aim takes effect.
            aim = {start.x + WrapDelta(aim.x - start.x), start.y + WrapDelta(aim.y - start.y),
                   start.z + WrapDelta(aim.z - start.z)};
        });
    }
    return tween;
}

// The tweened value is the share of the path's length, so one ease covers the whole path. The
// closure owns the points, and the caller's vector need not outlive the call. Eases that overshoot
// stop at the end points, because PointOnPath clamps the fraction.
Tweener<float>& Path(RectTransform& rect, std::vector<Vector3> path, float duration, bool local) {
    Handle<RectTransform> handle(rect);
    auto& tween = Tween::To<float>([] { return 0.0f; },
                                   [handle, path = std::move(path), local](float t) {
                                       RectTransform* r = handle.Get();
                                       // An empty path leaves the rectangle where it is; without
                                       // this check PointOnPath would return a default vector and
                                       // the rectangle would jump there.
                                       if (!r || path.empty()) return;
                                       Vector3 p = PointOnPath(path, t);
                                       local ? r->SetLocalPosition(p) : r->SetPosition(p);
                                   },
                                   1.0f, duration);
    // From fixes the start at 0, so the getter is not consulted. It has to come before SetTarget,
    // whose Tween& result has no From.
    tween.From(0).SetTarget(&rect);
    return tween;
}

}  // namespace

Tweener<float>& DOFade(Graphic& graphic, float endAlpha, float duration) {
    return Bound(graphic, endAlpha, duration, [](Graphic& g) { return g.GetAlpha(); },
                 [](Graphic& g, float a) { g.SetAlpha(a); });
}

Tweener<float>& DOFade(CanvasGroup& group, float endAlpha, float duration) {
    return Bound(group, endAlpha, duration, [](CanvasGroup& g) { return g.Alpha(); },
                 [](CanvasGroup& g, float a) { g.SetAlpha(a); });
}

Tweener<Color>& DOColor(Graphic& graphic, Color endColor, float duration) {
    return Bound(graphic, endColor, duration, [](Graphic& g) { return g.GetColor(); },
                 [](Graphic& g, Color c) { g.SetColor(c); });
}

Tweener<float>& DOFillAmount(Image& image, float endAmount, float duration) {
    return Bound(image, endAmount, duration, [](Image& i) { return i.FillAmount(); },
                 [](Image& i, float v) { i.SetFillAmount(v); });
}

Tweener<Vector2>& DOAnchorPos(RectTransform& rect, Vector2 endPosition, float duration) {
    return Bound(rect, endPosition, duration, [](RectTransform& r) { return r.AnchoredPosition(); },
                 [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
}

Tweener<float>& DOAnchorPosX(RectTransform& rect, float endX, float duration) {
    // The setter reads the other coordinate afresh on each step, so an X and a Y tween can run on
    // the same rectangle at once without undoing each other.
    return Bound(rect, endX, duration, [](RectTransform& r) { return r.AnchoredPosition().x; },
                 [](RectTransform& r, float x) { r.SetAnchoredPosition({x, r.AnchoredPosition().y}); });
}

Tweener<float>& DOAnchorPosY(RectTransform& rect, float endY, float duration) {
    return Bound(rect, endY, duration, [](RectTransform& r) { return r.AnchoredPosition().y; },
                 [](RectTransform& r, float y) { r.SetAnchoredPosition({r.AnchoredPosition().x, y}); });
}

Tweener<Vector3>& DOMove(RectTransform& rect, Vector3 endPosition, float duration) {
    return Bound(rect, endPosition, duration, [](RectTransform& r) { return r.Position(); },
                 [](RectTransform& r, Vector3 v) { r.SetPosition(v); });
}

Tweener<Vector3>& DOLocalMove(RectTransform& rect, Vector3 endPosition, float duration) {
    return Bound(rect, endPosition, duration, [](RectTransform& r) { return r.LocalPosition(); },
                 [](RectTransform& r, Vector3 v) { r.SetLocalPosition(v); });
}

Tweener<float>& DOLocalPath(RectTransform& rect, std::vector<Vector3> path, float duration) {
    return Path(rect, std::move(path), duration, true);
}

Tweener<float>& DOPath(RectTransform& rect, std::vector<Vector3> path, float duration) {
    return Path(rect, std::move(path), duration, false);
}

Tweener<Vector3>& DOScale(RectTransform& rect, Vector3 endScale, float duration) {
    return Bound(rect, endScale, duration, [](RectTransform& r) { return r.LocalScale(); },
                 [](RectTransform& r, Vector3 v) { r.SetLocalScale(v); });
}

Tweener<Vector3>& DOScale(RectTransform& rect, float endScale, float duration) {
    return DOScale(rect, Vector3{endScale, endScale, endScale}, duration);
}

Tweener<float>& DOScaleX(RectTransform& rect, float endX, float duration) {
    return Bound(rect, endX, duration, [](RectTransform& r) { return r.LocalScale().x; }, [](RectTransform& r, float x) {
        // Only x is replaced; y and z are read at each step, which lets DOScaleY run alongside.
        Vector3 s = r.LocalScale();
        r.SetLocalScale({x, s.y, s.z});
    });
}

Tweener<float>& DOScaleY(RectTransform& rect, float endY, float duration) {
    return Bound(rect, endY, duration, [](RectTransform& r) { return r.LocalScale().y; }, [](RectTransform& r, float y) {
        Vector3 s = r.LocalScale();
        r.SetLocalScale({s.x, y, s.z});
    });
}

Tweener<Vector3>& DORotate(RectTransform& rect, Vector3 endAngles, float duration, RotateMode mode) {
    return Rotate(rect, endAngles, duration, mode);
}

Tweener<Vector3>& DOLocalRotate(RectTransform& rect, Vector3 endAngles, float duration, RotateMode mode) {
    return Rotate(rect, endAngles, duration, mode);
}

int DOKill(Object& target, bool complete) { return TweenManager::Kill(target, complete); }

// Measures the whole path first, then walks the pieces, taking each length off the wanted distance
// until the rest fits in one. With points at x = 0, 10 and 40 and t = 0.5, the wanted distance is
// 20 of 40; the first piece uses up 10, and the remaining 10 of 30 gives a third of the second
// piece, x = 20.
Vector3 PointOnPath(const std::vector<Vector3>& path, float t) {
    if (path.empty()) return {};
    if (path.size() == 1 || t <= 0) return path.front();
    if (t >= 1) return path.back();
    float total = 0;
    for (std::size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).Magnitude();
    if (total <= 0) return path.back();
    float wanted = t * total;
    for (std::size_t i = 1; i < path.size(); ++i) {
        float piece = (path[i] - path[i - 1]).Magnitude();
        // Repeated points make pieces of zero length; they are passed over, so the division never
        // meets a zero.
        if (wanted <= piece && piece > 0) return Vector3::Lerp(path[i - 1], path[i], wanted / piece);
        wanted -= piece;
    }
    // Rounding in the subtractions can leave slightly more than the last piece holds; the end
    // point is the answer then.
    return path.back();
}

}  // namespace engine
