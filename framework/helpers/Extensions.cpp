/*
 * Stateless helpers for numbers, vectors and rects. Most return a new value; the two Advance
 * functions instead change the rect they are given.
 */
#include "framework/helpers/Extensions.h"

#include <cmath>
#include <limits>

namespace Utils::Misc {

bool Extensions::IsEqual(float src, float other) {
    // Float differences are multiples of the smallest denormal, so only zero or one such step
    // passes. NaN never equals itself, nor do two equal infinities, whose difference is NaN.
    return std::fabs(src - other) < 2.0f * std::numeric_limits<float>::denorm_min();
}

bool Extensions::IsEqual(const engine::Vector3& src, const engine::Vector3& other) {
    return IsEqual(src.x, other.x) && IsEqual(src.y, other.y) && IsEqual(src.z, other.z);
}

bool Extensions::IsEqual(const engine::Vector2& src, const engine::Vector2& other) {
    return IsEqual(src.x, other.x) && IsEqual(src.y, other.y);
}

int32_t Extensions::ToFixed(float src) {
    if (std::isnan(src)) return 0;
    // Added in double, so that 0.49999997f + 0.5 does not round up to 1.
    double magnitude = std::trunc(std::fabs(static_cast<double>(src)) + 0.5);
    double result = src < 0 ? -magnitude : magnitude;
    // Clamped before the cast, which is undefined for a double outside the int32 range; infinities
    // end here too. In range, -2.5 has magnitude 3 and gives -3.
    if (result >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (result <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(result);
}

engine::Vector3 Extensions::ToVector3(const engine::Vector2& src) { return {src.x, src.y, 0}; }

engine::Vector3 Extensions::ToVector3(int32_t x, int32_t y) {
    return {static_cast<float>(x), static_cast<float>(y), 0};
}

engine::Color Extensions::WithAlpha(const engine::Color& colour, float a) { return colour.WithAlpha(a); }

engine::Rect& Extensions::AdvanceX(engine::Rect& r, float x) {
    // With x 10, width 50 and a gap of 5 the rect lands at 65. The reference returned is r itself,
    // so calls can be chained.
    r.x += r.width + x;
    return r;
}

engine::Rect& Extensions::AdvanceY(engine::Rect& r, float y) {
    r.y += r.height + y;
    return r;
}

engine::Rect Extensions::Join(const engine::Rect& rc, const engine::Vector2& pos) {
    float xMin = rc.XMin(), xMax = rc.XMax(), yMin = rc.YMin(), yMax = rc.YMax();
    if (pos.x < xMin) xMin = pos.x;
    if (pos.x > xMax) xMax = pos.x;
    if (pos.y < yMin) yMin = pos.y;
    if (pos.y > yMax) yMax = pos.y;
    return engine::Rect::MinMax(xMin, yMin, xMax, yMax);
}

}  // namespace Utils::Misc
