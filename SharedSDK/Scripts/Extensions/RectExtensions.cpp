/*
 * Converts between float and integer rectangles, intersects two integer ones and draws a float one
 * as debug lines. The functions keep no state, and the min and max corners carry the geometry in
 * all but ToInt, which casts the stored fields directly.
 */
#include "SharedSDK/Scripts/Extensions/RectExtensions.h"

#include "engine/Debug.h"

#include <algorithm>

namespace SharedSDK::Scripts::Extensions {

engine::RectInt RectExtensions::ToInt(const engine::Rect& rect) {
    return {static_cast<int>(rect.x), static_cast<int>(rect.y), static_cast<int>(rect.width),
            static_cast<int>(rect.height)};
}

engine::Rect RectExtensions::FromInt(const engine::RectInt& rect) {
    // The min corner differs from the stored position when a size is negative: x 5 with width -2
    // gives 3, while the width stays -2.
    return {static_cast<float>(rect.xMin()), static_cast<float>(rect.yMin()), static_cast<float>(rect.width),
            static_cast<float>(rect.height)};
}

engine::RectInt RectExtensions::Clip(const engine::RectInt& source, const engine::RectInt& target) {
    int xMin = std::max(source.xMin(), target.xMin());
    int yMin = std::max(source.yMin(), target.yMin());
    int xMax = std::max(0, std::min(source.xMax(), target.xMax()));
    int yMax = std::max(0, std::min(source.yMax(), target.yMax()));
    // Ranges that lie apart give a negative difference, such as 4 - 6 = -2, which becomes a width
    // of 0.
    return {xMin, yMin, std::max(0, xMax - xMin), std::max(0, yMax - yMin)};
}

void RectExtensions::DrawDebugOutline(const engine::Rect& rect, float zPos, float duration, engine::Color color,
                                      bool depthTest) {
    // The y axis points up here, so the top corners take yMax.
    engine::Vector3 topLeft{rect.xMin(), rect.yMax(), zPos}, topRight{rect.xMax(), rect.yMax(), zPos};
    engine::Vector3 bottomRight{rect.xMax(), rect.yMin(), zPos}, bottomLeft{rect.xMin(), rect.yMin(), zPos};
    engine::Debug::DrawLine(topLeft, topRight, color, duration, depthTest);
    engine::Debug::DrawLine(topRight, bottomRight, color, duration, depthTest);
    engine::Debug::DrawLine(bottomRight, bottomLeft, color, duration, depthTest);
    engine::Debug::DrawLine(bottomLeft, topLeft, color, duration, depthTest);
}

} // namespace SharedSDK::Scripts::Extensions
