// Look rotations and spherical interpolation of rotations.
#include "engine/Math.h"

#include <cmath>

namespace engine {

namespace {
constexpr float kTiny = 1e-12f;

Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    // The rotation matrix has the columns r, u and f.
    const float m00 = r.x, m01 = u.x, m02 = f.x;
    const float m10 = r.y, m11 = u.y, m12 = f.y;
    const float m20 = r.z, m21 = u.z, m22 = f.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}
} // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    if (forward.sqrMagnitude() < kTiny) return identity();
    Vector3 f = forward.normalized();
    Vector3 r = Vector3::Cross(upwards, f);
    if (r.sqrMagnitude() < kTiny) {
        // No up direction at right angles to forward: the shortest turn of the forward axis onto f.
        Vector3 axis = Vector3::Cross(Vector3::forward(), f);
        if (axis.sqrMagnitude() < kTiny) return f.z > 0 ? identity() : AngleAxis(180, Vector3::up());
        float angle =
            std::acos(Mathf::Clamp(Vector3::Dot(Vector3::forward(), f), -1.0f, 1.0f)) * Mathf::Rad2Deg;
        return AngleAxis(angle, axis);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    return FromBasis(r, u, f);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float dot = Dot(a, b);
    // q and -q are one rotation: go the shorter way round.
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    float wa, wb;
    if (dot > 0.9995f) {
        // Nearly equal: a straight blend is exact enough and avoids dividing by a vanishing sine.
        wa = 1 - t;
        wb = t;
    } else {
        float theta = std::acos(dot);
        float sinTheta = std::sin(theta);
        wa = std::sin((1 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

} // namespace engine
