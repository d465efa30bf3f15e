/*
 * Answers screen-space questions for the interface: what lies under the pointer, and where world
 * points and rectangles fall. The functions keep no state and return zero values when an object
 * they need is null.
 */
#include "game/Scripts/Utils/CanvasExtensions.h"

#include "engine/RectTransform.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"

#include <vector>

namespace Tessary::Scripts::Utils {

bool CanvasExtensions::IsPointerOverUIObject() {
    auto* events = engine::EventSystem::current();
    if (!events) return false;
    engine::PointerEventData data;
    engine::Vector3 mouse = engine::Input::mousePosition();
    data.position = {mouse.x, mouse.y};
    std::vector<engine::RaycastResult> results;
    events->RaycastAll(data, results);
    return !results.empty();
}

engine::Vector2 CanvasExtensions::WorldToCanvas(const engine::Canvas* canvas, engine::Vector3 world_position,
                                                const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::main();
    if (!canvas || !camera) return {};
    auto* rect = canvas->gameObject()->rectTransform();
    if (!rect) return {};
    engine::Vector2 size = rect->rect().size();
    engine::Vector3 viewport = camera->WorldToViewportPoint(world_position);
    // Viewport coordinates run from 0 to 1 from the bottom-left, so taking off half the size moves
    // the origin to the canvas centre. On an 800 x 600 canvas, viewport (0.75, 0.5) gives (600 -
    // 400, 300 - 300) = (200, 0).
    return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

engine::Rect CanvasExtensions::GetWorldRect(const engine::RectTransform* rt) {
    if (!rt) return {};
    auto corners = rt->GetWorldCorners();
    engine::Vector2 size = rt->rect().size();
    engine::Vector3 scale = rt->lossyScale();
    return {corners[0].x, corners[0].y, size.x * scale.x, size.y * scale.y};
}

} // namespace Tessary::Scripts::Utils
