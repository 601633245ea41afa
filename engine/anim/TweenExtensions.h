#pragma once

#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/anim/Tween.h"
#include "engine/ui/Math.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

// How a rotation tween reaches its end angles.
enum class RotateMode {
    Fast,           // the shortest way on each axis (at most 180 degrees)
    FastBeyond360,  // straight from the start angles to the end angles, full turns included
    LocalAxisAdd,   // the end angles are added to the current ones
};

// Ready-made tweens of UI properties. Each is bound to the component it changes:
// destroying that component (or its object) ends the tween silently, and
// DOKill(component) ends every tween on it.

// Alpha of an image or text (its colour's alpha), or of a canvas group.
Tweener<float>& DOFade(Graphic& graphic, float endAlpha, float duration);
Tweener<float>& DOFade(CanvasGroup& group, float endAlpha, float duration);
Tweener<Color>& DOColor(Graphic& graphic, Color endColor, float duration);
Tweener<float>& DOFillAmount(Image& image, float endAmount, float duration);

Tweener<Vector2>& DOAnchorPos(RectTransform& rect, Vector2 endPosition, float duration);
Tweener<float>& DOAnchorPosX(RectTransform& rect, float endX, float duration);
Tweener<float>& DOAnchorPosY(RectTransform& rect, float endY, float duration);
// World position (for a screen-space canvas: screen pixels).
Tweener<Vector3>& DOMove(RectTransform& rect, Vector3 endPosition, float duration);
Tweener<Vector3>& DOLocalMove(RectTransform& rect, Vector3 endPosition, float duration);
// Along the points in turn at a steady speed (the ease applies to the whole path).
Tweener<float>& DOLocalPath(RectTransform& rect, std::vector<Vector3> path, float duration);
Tweener<float>& DOPath(RectTransform& rect, std::vector<Vector3> path, float duration);

Tweener<Vector3>& DOScale(RectTransform& rect, Vector3 endScale, float duration);
Tweener<Vector3>& DOScale(RectTransform& rect, float endScale, float duration);
Tweener<float>& DOScaleX(RectTransform& rect, float endX, float duration);
Tweener<float>& DOScaleY(RectTransform& rect, float endY, float duration);

// Euler angles in degrees. UI rectangles carry one rotation, so both change the local angles.
Tweener<Vector3>& DORotate(RectTransform& rect, Vector3 endAngles, float duration, RotateMode mode = RotateMode::Fast);
Tweener<Vector3>& DOLocalRotate(RectTransform& rect, Vector3 endAngles, float duration, RotateMode mode = RotateMode::Fast);

// Kills every tween bound to the object; returns how many.
int DOKill(Object& target, bool complete = false);

// The point at a fraction of a polyline's length (the first point for t <= 0).
Vector3 PointOnPath(const std::vector<Vector3>& path, float t);

}  // namespace engine
