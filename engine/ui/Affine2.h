// Affine2: a 2D affine map (scale, rotation, translation) used to place UI rectangles.
#pragma once

#include <cmath>

#include "engine/core/Math.h"

namespace engine {

struct Affine2 {
    // x' = a x + c y + tx ; y' = b x + d y + ty
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 Rotation(float degrees) {
        float r = degrees * kDeg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    // The inverse; a degenerate map (zero scale) gives the identity and `ok` false.
    Affine2 Inverse(bool* ok = nullptr) const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) {
            if (ok) *ok = false;
            return {};
        }
        if (ok) *ok = true;
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // Rotation in degrees and the lengths of the axes (for drawing).
    float RotationDegrees() const { return std::atan2(b, a) * kRad2Deg; }
    Vec2 AxisScale() const { return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)}; }
};

}  // namespace engine
