// Quaternion helpers that are too long for the header.
#include "engine/core/Math.h"

namespace engine {

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    // Normalized gives zero for a length of 1e-5 or less; such a forward has no direction to build
    // axes from.
    if (f.SqrMagnitude() == 0.0f) return identity();
    Vec3 r = Vec3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0.0f) {
        // Looking straight up or down: pick any right vector perpendicular to forward.
        r = Vec3::Cross(Vec3::forward(), f).Normalized();
        // Reached when up and forward both lie along z, so the cross product above vanishes too.
        if (r.SqrMagnitude() == 0.0f) r = Vec3::right();
    }
    // f and r are perpendicular unit vectors, so u already has length 1. The order matters: z
    // cross x gives +y.
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f converted to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch derives one component from the diagonal, with s four times that component, and
    // divides the rest by s. Choosing a large component keeps s away from zero. With no rotation
    // the trace is 3, s is 4 and w is 1; a half turn about y has trace -1, takes the m11 branch
    // and gives y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which must read as 0.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of q = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinX = mathf::Clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis and can't be told apart, so
    // z is set to 0 and y takes the whole turn.
    if (std::fabs(sinX) > 0.9999f) {
        ex = std::copysign(kPi / 2, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

float Quat::Angle(Quat a, Quat b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    d = std::min(d, 1.0f);
    // Angles below about 0.16 degrees read as exactly 0, which RotateTowards relies on to snap to
    // its target.
    return d > 0.999999f ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = mathf::Clamp01(t);
    float cosO = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating b keeps its rotation but makes the blend take the shorter arc.
    if (cosO < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosO = -cosO;
    }
    float k0, k1;
    // For nearly equal rotations sin(o) approaches zero, so linear weights replace the division;
    // the final Normalized restores unit length.
    if (cosO > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float o = std::acos(cosO);
        float s = std::sin(o);
        k0 = std::sin((1 - t) * o) / s;
        k1 = std::sin(t * o) / s;
    }
    return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
        .Normalized();
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The step becomes a fraction of the arc: 90 degrees apart with a limit of 30 gives t = 1/3.
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace engine
