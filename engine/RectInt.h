#pragma once
// A rectangle of 32-bit integers. Width and height may be negative: the min and max corners are the
// smaller and larger of the position and the position plus the size.
#include <algorithm>

namespace engine {

struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int xMin() const { return std::min(x, x + width); }
    constexpr int yMin() const { return std::min(y, y + height); }
    constexpr int xMax() const { return std::max(x, x + width); }
    constexpr int yMax() const { return std::max(y, y + height); }
    friend constexpr bool operator==(const RectInt&, const RectInt&) = default;
};

} // namespace engine
