/*
 * Finds whether a tap lands on the fade by carrying the point from this image's space through
 * world space into the window's own, so a moved, scaled or rotated window still matches.
 */
#include "game/Scripts/GameGUI/Popups/UnmaskFader.h"

#include "engine/GameObject.h"

namespace Tessary::Scripts::GameGUI {

bool UnmaskFader::Raycast(engine::Vector2 screenPoint, engine::Camera* eventCamera) const {
    if (!Image::Raycast(screenPoint, eventCamera)) return false;
    const engine::RectTransform* hole = window.Get();
    // With no window, or a hidden one, the whole image keeps taking taps.
    if (!hole || !hole->gameObject()->activeInHierarchy()) return true;
    engine::Vector2 local;
    if (!ScreenPointToLocal(screenPoint, eventCamera, local)) return true;
    const engine::Vector3 world = transform()->TransformPoint({local.x, local.y, 0});
    const engine::Vector3 inHole = hole->InverseTransformPoint(world);
    const engine::Rect r = hole->rect();
    const bool inside = inHole.x >= r.xMin() && inHole.x <= r.xMax() && inHole.y >= r.yMin() && inHole.y <= r.yMax();
    return !inside;
}

} // namespace Tessary::Scripts::GameGUI
