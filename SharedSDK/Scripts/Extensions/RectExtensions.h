#pragma once
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/RectInt.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions {

class RectExtensions {
public:
    RectExtensions() = delete;

    // Each of x, y, width and height truncated toward zero.
    static engine::RectInt ToInt(const engine::Rect& rect);
    // Position from the min corner, size as stored.
    static engine::Rect FromInt(const engine::RectInt& rect);
    // The overlap; rectangles that do not overlap give a zero width or height.
    static engine::RectInt Clip(const engine::RectInt& source, const engine::RectInt& target);
    // The four edges as debug lines at depth zPos: top (from the left), right (downward), bottom
    // (leftward), left (upward).
    static void DrawDebugOutline(const engine::Rect& rect, float zPos, float duration, engine::Color color,
                                 bool depthTest);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::RectExtensions, "SharedSDK.Scripts.Extensions.RectExtensions")
