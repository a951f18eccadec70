// Small value types of the engine: vectors, quaternions, colours, rectangles.
// World axes: x right, y up, z forward (a unit's forward is +z of its rotation).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison by component, with no tolerance; values that went through arithmetic are
    // better compared by Distance.
    constexpr bool operator==(const Vec2&) const = default;
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    float Length() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // There is no test for zero here; Normalized and MoveTowards check the length before they
    // divide by it.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr bool operator==(const Vec3&) const = default;
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }

    // Saves the square root when only comparing lengths; the limit must then be squared too, so a
    // range of 5 is compared as 25.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Zero vector for lengths below 1e-5, as game code expects of a direction to a coincident point.
    Vec3 Normalized() const {
        // The length is taken once and divides all components: (3, 0, 4) has length 5 and becomes
        // (0.6, 0, 0.8).
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vec3{};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Swapping the arguments flips the result's sign. With these axes Cross(up, forward) is right:
    // (0, 1, 0) and (0, 0, 1) give (1, 0, 0).
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        // Clamped in place because mathf::Clamp01 is not constexpr and could not be used in
        // constant evaluation.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return a + (b - a) * t;
    }
    // Values of t outside [0, 1] extrapolate: from 0 to 10, t = 2 gives 20.
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Moves current toward target by at most maxDelta without overshooting.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float m = d.Magnitude();
        // Returning target itself makes arrival exact, so callers can test it with ==. The zero
        // test still matters when maxDelta is negative, as it prevents a division by zero below.
        // From 0 to 10 on x with maxDelta 3, the result is 3.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Four floats (a lightmap's scale and offset: x, y scale; z, w offset).
struct Vec4 {
    // The default is all zeros, scale included, so a lightmap's scale has to be set explicitly.
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// Unit quaternion. Euler angles are degrees applied z, then x, then y (roll, pitch, yaw).
struct Quat {
    // w starts at 1 so that a default Quat is the identity rotation; four zeros would be no
    // rotation at all.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, so q and -q differ here although they rotate alike; Angle returns 0 for
    // that pair.
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {}; }
    // The axis may have any length above 1e-5, since it is normalised first. A quaternion holds
    // half the angle: 90 degrees about up gives h = 45 degrees and (0, 0.7071, 0, 0.7071).
    static Quat AngleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quat Euler(float xDeg, float yDeg, float zDeg) {
        // Products apply from right to left, so this order is what makes z act first and y last;
        // EulerAngles inverts exactly this order and must change with it.
        return AngleAxis(yDeg, Vec3::up()) * AngleAxis(xDeg, Vec3::right()) *
               AngleAxis(zDeg, Vec3::forward());
    }
    static Quat Euler(Vec3 e) { return Euler(e.x, e.y, e.z); }
    // Rotation whose forward (+z) points along `forward`, keeping `up` as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::up());
    // Euler angles in degrees, each in [0, 360), inverse of Euler().
    Vec3 EulerAngles() const;

    // Composes rotations: (a * b) * v equals a * (b * v), so b acts first. Swapping the operands
    // generally gives a different rotation.
    constexpr Quat operator*(Quat b) const {
        return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y - x * b.z + y * b.w + z * b.x,
                w * b.z + x * b.y - y * b.x + z * b.w, w * b.w - x * b.x - y * b.y - z * b.z};
    }
    // Holds only for a unit quaternion. For 90 degrees about up, forward (0, 0, 1) gives t =
    // (1.4142, 0, 0); t * w adds (1, 0, 0) and the last cross product adds (0, 0, -1), leaving
    // right, (1, 0, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        // v' = v + 2w(q x v) + 2 q x (q x v)
        Vec3 q{x, y, z};
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    // This is the conjugate, which equals the inverse only at unit length; normalise first if the
    // value may have drifted.
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        // A zero quaternion becomes the identity instead of dividing by zero.
        return m > 0 ? Quat{x / m, y / m, z / m, w / m} : Quat{};
    }
    // Result in degrees, from 0 to 180, whichever way the turn goes.
    static float Angle(Quat a, Quat b);
    // Rotates `from` toward `to` by at most maxDegrees.
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    // t is clamped to [0, 1], and the turn follows the shorter arc.
    static Quat Slerp(Quat a, Quat b, float t);
};

struct Color {
    // The default is opaque white, the neutral value for operator*.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied along with the colours, so a tint with alpha 0.5 also halves the
    // opacity.
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        // Only t is clamped; channels outside [0, 1] pass through unchanged.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool Contains(Vec2 p) const {
        // The lower edges are inside and the upper ones outside, so rectangles sharing an edge
        // never both claim a point on it. With x = 0 and width = 10, 0 is in and 10 is out. A zero
        // or negative size contains nothing.
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    constexpr bool operator==(const Rect&) const = default;
};

namespace mathf {
inline float Clamp(float v, float lo, float hi) {
    // hi is applied last, so it wins if lo is greater than hi.
    return std::min(std::max(v, lo), hi);
}
inline int Clamp(int v, int lo, int hi) {
    return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float InverseLerp(float a, float b, float v) {
    // An empty range yields 0 instead of dividing by zero. Reversed ends work: a = 10, b = 0, v =
    // 2.5 gives 0.75.
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Covers the last partial step, so the value lands exactly on target and does not swing around
    // it.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude, about 0.001 at 1000. The tiny floor
    // lets two zeros pass the strict comparison; it does not make 0 and 1e-7 equal.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-45f * 8);
}
}  // namespace mathf

}  // namespace engine
