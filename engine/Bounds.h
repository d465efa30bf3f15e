#pragma once
// An axis-aligned box: a centre and half sizes on each axis.
#include "engine/Math.h"

#include <cmath>

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // size is the whole size (twice the extents); negative sizes count as their magnitude.
    Bounds(Vector3 center_, Vector3 size)
        : center(center_), extents(std::fabs(size.x) / 2, std::fabs(size.y) / 2, std::fabs(size.z) / 2) {}

    Vector3 size() const { return extents * 2; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // The faces belong to the box.
    bool Contains(Vector3 p) const {
        return std::fabs(p.x - center.x) <= extents.x && std::fabs(p.y - center.y) <= extents.y &&
               std::fabs(p.z - center.z) <= extents.z;
    }
};

} // namespace engine
