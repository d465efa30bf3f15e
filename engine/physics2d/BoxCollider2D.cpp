#include "engine/physics2d/BoxCollider2D.h"

#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool BoxCollider2D::Degenerate() const {
    Vector3 s = transform()->lossyScale();
    // A box squashed to nothing (or scaled by a non-number) takes no part in queries.
    return !(std::fabs(s.x) > 1e-12f) || !(std::fabs(s.y) > 1e-12f) || !(_size.x >= 0) || !(_size.y >= 0);
}

bool BoxCollider2D::OverlapPoint(Vector2 point) const {
    if (Degenerate()) return false;
    Vector3 local = transform()->InverseTransformPoint(Vector3(point.x, point.y, transform()->position().z));
    Vector2 half = _size * 0.5f;
    return std::fabs(local.x - _offset.x) <= half.x + 1e-6f && std::fabs(local.y - _offset.y) <= half.y + 1e-6f;
}

bool BoxCollider2D::IntersectSegment(Vector2 a, Vector2 b, float& fraction, Vector2& normal) const {
    if (Degenerate()) return false;
    float z = transform()->position().z;
    // The transform is affine, so the fraction along the segment is the same in local space.
    Vector3 la = transform()->InverseTransformPoint(Vector3(a.x, a.y, z));
    Vector3 lb = transform()->InverseTransformPoint(Vector3(b.x, b.y, z));
    Vector2 half = _size * 0.5f;
    float lo[2] = {_offset.x - half.x, _offset.y - half.y};
    float hi[2] = {_offset.x + half.x, _offset.y + half.y};
    float p[2] = {la.x, la.y};
    float d[2] = {lb.x - la.x, lb.y - la.y};
    float tEnter = 0, tExit = 1;
    int enterAxis = -1;
    float enterSign = 0;
    for (int axis = 0; axis < 2; ++axis) {
        if (std::fabs(d[axis]) < 1e-12f) {
            if (p[axis] < lo[axis] - 1e-6f || p[axis] > hi[axis] + 1e-6f) return false;
            continue;
        }
        float t1 = (lo[axis] - p[axis]) / d[axis];
        float t2 = (hi[axis] - p[axis]) / d[axis];
        float sign = -1; // entering through the low face
        if (t1 > t2) {
            std::swap(t1, t2);
            sign = 1;
        }
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = axis;
            enterSign = sign;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit + 1e-7f) return false;
    }
    fraction = tEnter;
    if (enterAxis < 0) {
        // The segment starts inside: the normal faces back along it.
        Vector2 dir = b - a;
        float m = dir.magnitude();
        normal = m > 0 ? dir * (-1.0f / m) : Vector2(0, 0);
    } else {
        Vector3 localNormal = enterAxis == 0 ? Vector3(enterSign, 0, 0) : Vector3(0, enterSign, 0);
        Vector3 world = transform()->TransformDirection(localNormal);
        normal = Vector2(world.x, world.y);
    }
    return true;
}

Rect BoxCollider2D::bounds() const {
    Vector2 half = _size * 0.5f;
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
            Vector3 corner = transform()->TransformPoint(Vector3(_offset.x + sx * half.x, _offset.y + sy * half.y, 0));
            minX = std::min(minX, corner.x);
            maxX = std::max(maxX, corner.x);
            minY = std::min(minY, corner.y);
            maxY = std::max(maxY, corner.y);
        }
    return Rect::MinMaxRect(minX, minY, maxX, maxY);
}

bool BoxCollider2D::QueryBox(float (&box)[4]) const {
    // The plane map of the whole chain, world = m * local + t, from one walk up; "stretch" bounds how far
    // it can stretch a local length (the queries accept 1e-6 of slack in local units).
    float m[2][2] = {{1, 0}, {0, 1}}, t[2] = {0, 0}, stretch = 1;
    // How large the sums along the chain ran (stretched by the levels above): a far parent whose child
    // brings the box back near the origin rounds at its own coordinates' size, on both ways.
    float sums = 0;
    for (const Transform* level = transform(); level; level = level->parent()) {
        const Quaternion q = level->localRotation();
        if (q.x != 0 || q.y != 0) return false;
        const Vector3 s = level->localScale(), p = level->localPosition();
        const float c = q.w * q.w - q.z * q.z, n = 2 * q.w * q.z;
        // Scale, then turn: applied to both columns of m and to t.
        auto apply = [&](float& x, float& y) {
            const float sx = s.x * x, sy = s.y * y;
            x = c * sx - n * sy;
            y = n * sx + c * sy;
        };
        apply(m[0][0], m[1][0]);
        apply(m[0][1], m[1][1]);
        apply(t[0], t[1]);
        const float levelStretch = std::max(std::fabs(s.x), std::fabs(s.y));
        sums = sums * levelStretch + std::fabs(t[0]) + std::fabs(t[1]) + std::fabs(p.x) + std::fabs(p.y);
        t[0] += p.x;
        t[1] += p.y;
        stretch *= levelStretch;
    }
    const float cx = m[0][0] * _offset.x + m[0][1] * _offset.y + t[0];
    const float cy = m[1][0] * _offset.x + m[1][1] * _offset.y + t[1];
    const float hx = 0.5f * (std::fabs(m[0][0] * _size.x) + std::fabs(m[0][1] * _size.y));
    const float hy = 0.5f * (std::fabs(m[1][0] * _size.x) + std::fabs(m[1][1] * _size.y));
    // The slack, and the rounding of two ways of reaching world space (relative to the coordinates).
    const float shape = stretch * (std::fabs(_offset.x) + std::fabs(_offset.y) + std::fabs(_size.x) + std::fabs(_size.y));
    const float margin = 4e-6f * stretch + 1e-5f * (1 + std::fabs(cx) + std::fabs(cy) + hx + hy + sums + shape);
    if (!(margin < std::numeric_limits<float>::infinity())) return false;
    box[0] = cx - hx - margin;
    box[1] = cy - hy - margin;
    box[2] = cx + hx + margin;
    box[3] = cy + hy + margin;
    return true;
}

} // namespace engine
