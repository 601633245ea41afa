/*
 * Implements the affine matrix operations and the field registration of the value types. TRS
 * builds a matrix from position, rotation and scale, the product chains two of them, and Inverse
 * undoes one. They all rely on the implied bottom row 0 0 0 1, which is never stored.
 */
#include "engine/ui/Math.h"

#include "engine/reflect/TypeInfo.h"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 position, Vector3 eulerDegrees, Vector3 scale) {
    // An exact comparison is enough, since any other angle simply takes the full path below. The
    // entries not written here keep the identity values of a default matrix.
    if (eulerDegrees.x == 0 && eulerDegrees.y == 0 && eulerDegrees.z == 0) {
        // Most UI nodes are not rotated: skip the trigonometry.
        Matrix4x4 out;
        out.m[0][0] = scale.x;
        out.m[1][1] = scale.y;
        out.m[2][2] = scale.z;
        out.m[0][3] = position.x;
        out.m[1][3] = position.y;
        out.m[2][3] = position.z;
        return out;
    }
    constexpr float degToRad = 3.14159265358979323846f / 180.0f;
    float cx = std::cos(eulerDegrees.x * degToRad), sx = std::sin(eulerDegrees.x * degToRad);
    float cy = std::cos(eulerDegrees.y * degToRad), sy = std::sin(eulerDegrees.y * degToRad);
    float cz = std::cos(eulerDegrees.z * degToRad), sz = std::sin(eulerDegrees.z * degToRad);
    // R = Ry * Rx * Rz: z is applied first, so a flat UI element rotated in z alone stays flat.
    float r[3][3] = {
        {cy * cz + sy * sx * sz, -cy * sz + sy * sx * cz, sy * cx},
        {cx * sz, cx * cz, -sx},
        {-sy * cz + cy * sx * sz, sy * sz + cy * sx * cz, cy * cx},
    };
    Matrix4x4 out;
    const float s[3] = {scale.x, scale.y, scale.z};
    for (int row = 0; row < 3; ++row) {
        // Scaling column by column gives R * S, so a point is scaled along its own axes before it
        // is rotated.
        for (int col = 0; col < 3; ++col) out.m[row][col] = r[row][col] * s[col];
    }
    out.m[0][3] = position.x;
    out.m[1][3] = position.y;
    out.m[2][3] = position.z;
    return out;
}

// The result applies o first and then this matrix, so a parent's matrix goes on the left of its
// child's.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            float v = m[row][0] * o.m[0][col] + m[row][1] * o.m[1][col] + m[row][2] * o.m[2][col];
            // The implied bottom row of o has its 1 in the last column, so this matrix's
            // translation enters there alone.
            if (col == 3) v += m[row][3];
            out.m[row][col] = v;
        }
    }
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves the translation out: directions and extents turn and scale but do not move.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// Inverts the 3 x 3 part as its adjugate over the determinant, then derives the translation from
// that result.
Matrix4x4 Matrix4x4::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // The limit is on the determinant, not on the scale: a uniform scale of 0.00001 gives about
    // 1e-15 and so also returns identity.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float inv = 1.0f / det;
    Matrix4x4 out;
    out.m[0][0] = (e * i - f * h) * inv;
    out.m[0][1] = (c * h - b * i) * inv;
    out.m[0][2] = (b * f - c * e) * inv;
    out.m[1][0] = (f * g - d * i) * inv;
    out.m[1][1] = (a * i - c * g) * inv;
    out.m[1][2] = (c * d - a * f) * inv;
    out.m[2][0] = (d * h - e * g) * inv;
    out.m[2][1] = (b * g - a * h) * inv;
    out.m[2][2] = (a * e - b * d) * inv;
    const Vector3 t = Translation();
    for (int row = 0; row < 3; ++row) {
        // Needs the inverted 3 x 3 part to be complete. With scale 2 and translation 10, the
        // inverse has scale 0.5 and translation -5, which takes 16 back to 3.
        out.m[row][3] = -(out.m[row][0] * t.x + out.m[row][1] * t.y + out.m[row][2] * t.z);
    }
    return out;
}

void Vector2::Describe(reflect::TypeBuilder<Vector2>& type) { type.Field("x", &Vector2::x).Field("y", &Vector2::y); }
void Vector3::Describe(reflect::TypeBuilder<Vector3>& type) {
    type.Field("x", &Vector3::x).Field("y", &Vector3::y).Field("z", &Vector3::z);
}
void Vector4::Describe(reflect::TypeBuilder<Vector4>& type) {
    type.Field("x", &Vector4::x).Field("y", &Vector4::y).Field("z", &Vector4::z).Field("w", &Vector4::w);
}
void Rect::Describe(reflect::TypeBuilder<Rect>& type) {
    type.Field("x", &Rect::x).Field("y", &Rect::y).Field("width", &Rect::width).Field("height", &Rect::height);
}
void Color::Describe(reflect::TypeBuilder<Color>& type) {
    type.Field("r", &Color::r).Field("g", &Color::g).Field("b", &Color::b).Field("a", &Color::a);
}

}  // namespace engine
