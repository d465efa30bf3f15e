/*
 * Walks from a canvas up through the canvases above it. Both lookups move by CanvasAbove: one goes
 * on until nothing is above, the other also stops at a canvas that overrides sorting.
 */
#include "SharedSDK/Scripts/Extensions/CanvasExtensions.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Extensions {

namespace {
// The nearest canvas on the parent of the canvas's object or above it.
engine::Canvas* CanvasAbove(engine::Canvas* canvas, bool includeInactive) {
    // Starts at the parent because GetComponentInParent looks at the object itself first; from the
    // canvas's own object the walk would never move on.
    engine::Transform* parent = canvas->transform()->parent();
    return parent ? parent->gameObject()->GetComponentInParent<engine::Canvas>(includeInactive) : nullptr;
}
} // namespace

engine::Canvas* CanvasExtensions::GetRootCanvas(engine::Canvas* canvas, bool includeInactive) {
    if (!canvas) throw rt::ArgumentNullException("canvas");
    engine::Canvas* current = canvas;
    while (engine::Canvas* above = CanvasAbove(current, includeInactive)) current = above;
    return current;
}

engine::Canvas* CanvasExtensions::GetSortingCanvasAncestor(engine::Canvas* canvas, bool includeInactive) {
    if (!canvas) throw rt::ArgumentNullException("canvas");
    engine::Ref<engine::Canvas> current(canvas);
    while (current) {
        // The given canvas itself is tested first, so one that overrides sorting is its own
        // answer.
        if (current->overrideSorting() || !current->transform()->parent()) return current.Get();
        engine::Canvas* above = CanvasAbove(current.Get(), includeInactive);
        if (!above) return current.Get();
        current = above;
    }
    return nullptr;
}

} // namespace SharedSDK::Scripts::Extensions
