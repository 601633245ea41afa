/*
 * Defines the small value types that UI code passes by copy: vectors, rectangles, colours in float
 * and byte form, and an affine matrix. Most operations are constexpr and return new values; only
 * the compound assignments and the mutable index operators change an object in place. Rect accepts
 * negative sizes and sorts its edges when they are read, and colours are clamped only on
 * conversion to bytes. The matrix operations beyond simple accessors, and the Describe functions,
 * are defined out of line.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace reflect {
// A forward declaration is enough for the Describe signatures and keeps the reflection header out
// of every user of these types.
template <typename T>
class TypeBuilder;
}

// Value types of the UI layer. World space of a screen-space canvas is screen
// pixels, origin at the bottom left, y up (the renderer flips to its rows).

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }

    // Lets layout code run the same steps for both axes: 0 is x, and any other index reads y
    // without a range check.
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Compares the floats exactly; use Approximately on the components where rounding matters.
    constexpr bool operator==(const Vector2&) const = default;

    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Avoids the square root, which is enough for comparing lengths; the limit compared against
    // must then be squared too.
    constexpr float SqrMagnitude() const { return x * x + y * y; }

    static void Describe(reflect::TypeBuilder<Vector2>& type);
};
// Allows the scalar on the left as well, by forwarding to the member operator.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit on purpose of use: a Vector2 can be passed wherever a Vector3 is expected and gets
    // z = 0. The way back is explicit because it drops z.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }

    constexpr explicit operator Vector2() const { return {x, y}; }
    constexpr Vector2 XY() const { return {x, y}; }
    // 0 is x, 1 is y, and any other index falls through to z.
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vector3&) const = default;

    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Extrapolates for t outside 0..1, like the Vector2 version.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }

    static void Describe(reflect::TypeBuilder<Vector3>& type);
};
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 0;

    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr Vector4 operator+(Vector4 o) const { return {x + o.x, y + o.y, z + o.z, w + o.w}; }
    constexpr Vector4 operator-(Vector4 o) const { return {x - o.x, y - o.y, z - o.z, w - o.w}; }
    constexpr Vector4 operator*(float s) const { return {x * s, y * s, z * s, w * s}; }
    constexpr bool operator==(const Vector4&) const = default;
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z + w * w; }

    static void Describe(reflect::TypeBuilder<Vector4>& type);
};

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
    // The size may be negative, in which case x and y are the maximum corner; XMin to YMax sort
    // this out for their callers.
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    constexpr Rect(Vector2 position, Vector2 size) : x(position.x), y(position.y), width(size.x), height(size.y) {}
    // Takes edges instead of a size: MinMax(2, 3, 10, 8) is a rect at 2, 3 with size 8 by 5.
    // Swapped edges give a negative size.
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    // Returns the stored corner, which differs from Min() when a size is negative.
    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Min() const { return {XMin(), YMin()}; }
    constexpr Vector2 Max() const { return {XMax(), YMax()}; }
    // With x = 10 and width = -4, XMin is 6 and XMax is 10.
    constexpr float XMin() const { return std::min(x, x + width); }
    constexpr float YMin() const { return std::min(y, y + height); }
    constexpr float XMax() const { return std::max(x, x + width); }
    constexpr float YMax() const { return std::max(y, y + height); }
    // Edges included on the minimum side, excluded on the maximum side.
    constexpr bool Contains(Vector2 p) const { return p.x >= XMin() && p.x < XMax() && p.y >= YMin() && p.y < YMax(); }
    // The comparisons are strict, so rects that only share an edge do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.XMax() > XMin() && o.XMin() < XMax() && o.YMax() > YMin() && o.YMin() < YMax();
    }
    // The common part, or an empty rect at the nearest point when they do not meet.
    constexpr Rect Intersect(const Rect& o) const {
        float x0 = std::max(XMin(), o.XMin());
        float y0 = std::max(YMin(), o.YMin());
        // Clamping to x0 keeps the width from going negative. For spans 0..10 and 20..30, x0 is 20
        // and the smaller right edge is 10, so x1 becomes 20 and the width 0.
        float x1 = std::max(x0, std::min(XMax(), o.XMax()));
        float y1 = std::max(y0, std::min(YMax(), o.YMax()));
        return MinMax(x0, y0, x1, y1);
    }
    // Compares the stored fields, so two rects covering the same area are unequal if one has a
    // negative size.
    constexpr bool operator==(const Rect&) const = default;

    static void Describe(reflect::TypeBuilder<Rect>& type);
};

// Color names Color32 in its conversions before that type is defined, so it has to be declared
// here.
struct Color32;

// Linear 0..1 channels.
struct Color {
    // The default is opaque white, the neutral factor when colours are multiplied.
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }

    // Multiplies channel by channel, alpha included, which is how a tint is applied. Results are
    // not clamped here or in the operators below, so sums may leave 0..1.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) { return x + (y - x) * t; }

    // Only declared here: the bodies need the complete Color32 and follow after it.
    constexpr Color32 ToColor32() const;
    static constexpr Color FromColor32(Color32 c);

    static void Describe(reflect::TypeBuilder<Color>& type);
};

// 8-bit channels, as pixels and texts' "#RRGGBBAA" carry them.
struct Color32 {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color32&) const = default;
    // 0xRRGGBBAA
    constexpr uint32_t ToRgba() const {
        // Each channel is widened before the shift; a plain uint8_t would be promoted to a signed
        // int, which cannot hold 255 << 24. Channels 255, 128, 0, 255 give 0xFF8000FF.
        return (uint32_t(r) << 24) | (uint32_t(g) << 16) | (uint32_t(b) << 8) | uint32_t(a);
    }
    // The casts keep the low 8 bits, so each shift needs no mask. This is the exact reverse of
    // ToRgba.
    static constexpr Color32 FromRgba(uint32_t v) {
        return {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
    }
};

namespace detail {
// Clamps first, because converting an out-of-range float to uint8_t is undefined. Adding 0.5 turns
// truncation into rounding: 0.5 becomes 127.5, then 128.
constexpr uint8_t ToByte(float v) {
    float c = v < 0 ? 0 : v > 1 ? 1 : v;
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}
}  // namespace detail

constexpr Color32 Color::ToColor32() const {
    return {detail::ToByte(r), detail::ToByte(g), detail::ToByte(b), detail::ToByte(a)};
}
// Dividing by 255 maps 255 to exactly 1, and ToColor32 rounds each channel back to the byte it
// came from.
constexpr Color Color::FromColor32(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// An affine transform (3 x 4, the bottom row of a 4 x 4 being 0 0 0 1).
struct Matrix4x4 {
    // m[row][column]
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    // The default member values of m already form the identity.
    static Matrix4x4 Identity() { return {}; }
    // Translation, then rotation by Euler degrees (z, then x, then y), then scale.
    static Matrix4x4 TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale);

    // In a * b, b is applied to a point first. MultiplyPoint then includes the translation, while
    // MultiplyVector leaves it out.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    // The inverse; identity for a singular matrix (a zero scale).
    Matrix4x4 Inverse() const;
    Vector3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

constexpr float Clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }
// Unclamped; wrap t in Clamp01 when the result must stay between a and b.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute, not relative. Near 1000, neighbouring floats are about 0.00006 apart,
// so the default epsilon accepts only equal values there; pass a larger one for pixel coordinates.
inline bool Approximately(float a, float b, float epsilon = 1e-5f) { return std::fabs(a - b) <= epsilon; }

}  // namespace engine
