/*
 * Finds the graphics of one canvas under a screen point. Collect flattens the hierarchy into a
 * list whose order gives each graphic's depth; Raycast filters that list, fills in the sorting
 * values and appends the hits, highest depth first. The event system then merges them with those
 * of other raycasters.
 */
#include "engine/input/GraphicRaycaster.h"

#include "engine/GameObject.h"
#include "engine/rendering/Camera.h"
#include "engine/rendering/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

namespace {
// The canvas whose sorting values decide for a graphic: its nearest canvas, or up to the first that
// overrides sorting or has no canvas above it.
Canvas* SortingCanvasOf(Canvas* canvas) {
    // Climbs from canvas to enclosing canvas, passing over disabled ones. A null canvas comes back
    // as null, and Raycast then uses layer 0 and order 0.
    Canvas* current = canvas;
    while (current && !current->overrideSorting() && !current->isRootCanvas()) {
        Canvas* next = nullptr;
        for (Transform* t = current->transform()->parent(); t && !next; t = t->parent())
            for (Component* c : t->gameObject()->components())
                if (auto* found = dynamic_cast<Canvas*>(c); found && found->enabled()) {
                    next = found;
                    break;
                }
        if (!next) break;
        current = next;
    }
    return current;
}

// Walks parents before children and siblings in order, so a later entry lies in front of an
// earlier one. The root is exempt from the nested-raycaster test because it carries both
// components itself.
void Collect(GameObject* object, GameObject* root, std::vector<Graphic*>& out) {
    if (!object->activeInHierarchy()) return;
    if (object != root && object->GetComponent<Canvas>() && object->GetComponent<GraphicRaycaster>()) return;
    for (Component* c : object->components())
        if (auto* g = dynamic_cast<Graphic*>(c)) out.push_back(g);
    for (Transform* child : object->transform()->children()) Collect(child->gameObject(), root, out);
}
} // namespace

Canvas* GraphicRaycaster::canvas() const { return GetComponent<Canvas>(); }

Camera* GraphicRaycaster::eventCamera() const {
    Canvas* c = canvas();
    return c ? c->eventCamera() : nullptr;
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* c = canvas();
    if (!c || !c->isActiveAndEnabled()) return;
    Camera* camera = eventCamera();
    std::vector<Graphic*> graphics;
    Collect(gameObject(), gameObject(), graphics);
    std::vector<RaycastResult> hits;
    for (size_t depth = 0; depth < graphics.size(); ++depth) {
        Graphic* g = graphics[depth];
        // Skipped graphics still use up their index, so depth does not depend on which others are
        // hit.
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!CanvasGroup::BlocksRaycasts(g->gameObject())) continue;
        // A negative dot product means the graphic faces against the camera's view direction.
        // Without a camera there is nothing to compare with, and the test is left out.
        if (camera && ignoreReversedGraphics &&
            Vector3::Dot(g->transform()->forward(), camera->transform()->forward()) < 0)
            continue;
        if (!g->Raycast(eventData.position, camera)) continue;
        Canvas* sorting = SortingCanvasOf(g->canvas());
        RaycastResult r;
        r.gameObject = g->gameObject();
        r.module = this;
        r.depth = static_cast<int>(depth);
        r.sortingLayer = sorting ? sorting->sortingLayerID() : 0;
        r.sortingOrder = sorting ? sorting->sortingOrder() : 0;
        r.screenPosition = eventData.position;
        r.worldPosition = g->transform()->position();
        // Distance along the camera's forward axis, not the straight line to the graphic.
        r.distance = camera ? Vector3::Dot(r.worldPosition - camera->transform()->position(), camera->transform()->forward()) : 0;
        hits.push_back(r);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Appended, so hits already in the caller's vector stay.
    results.insert(results.end(), hits.begin(), hits.end());
}

} // namespace engine
