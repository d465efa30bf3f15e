/*
 * Computes UI rectangles on demand from the parent's rectangle, the anchors, the pivot and the
 * size delta, and keeps descendants in place when one of these changes. Sizes are not cached:
 * rect() climbs through the parents on each call, while the anchored position is derived from the
 * stored local position. The setters for anchors, pivot and size go through ChangeRect, which
 * records the rectangles below, applies the change, places them again and then tells listeners.
 */
#include "engine/RectTransform.h"

#include <vector>

namespace engine {

namespace {
// What a descendant looked like before the change. The raw pointer is used only until listeners
// start to run.
struct Snapshot {
    RectTransform* rect;
    Vector2 anchored;
    Vector2 size;
};

// Stops at a child without a rectangle: whatever lies below it is placed against a zero-sized
// parent and cannot be affected.
void Collect(RectTransform* root, std::vector<Snapshot>& out) {
    for (Transform* child : root->children())
        if (auto* r = dynamic_cast<RectTransform*>(child)) {
            out.push_back({r, r->anchoredPosition(), r->rect().size()});
            Collect(r, out);
        }
}

// Collects the listeners as Refs before calling any, because a callback may add or destroy
// components while the list is in use.
void Notify(RectTransform* rect) {
    std::vector<Ref<Component>> listeners;
    for (Component* c : rect->gameObject()->components())
        if (dynamic_cast<IRectTransformDimensionsListener*>(c)) listeners.emplace_back(c);
    for (auto& ref : listeners) {
        Component* c = ref.Get();
        // Tested just before the call, since an earlier listener may have destroyed or disabled
        // this one.
        if (!c || !c->IsAwake() || !c->isActiveAndEnabled()) continue;
        dynamic_cast<IRectTransformDimensionsListener*>(c)->OnRectTransformDimensionsChange();
    }
}
} // namespace

template <class F>
void RectTransform::ChangeRect(F&& change) {
    Vector2 before = rect().size();
    // Parents come before their children, so each child is placed against its parent's final rectangle.
    std::vector<Snapshot> below;
    // Must run before the change: anchored positions are derived from the parent's current
    // rectangle and would come out different afterwards.
    Collect(this, below);
    change();
    std::vector<Ref<RectTransform>> resized;
    if (!(rect().size() == before)) resized.emplace_back(this);
    for (auto& s : below) {
        s.rect->SetAnchoredPosition(s.anchored);
        if (!(s.rect->rect().size() == s.size)) resized.emplace_back(s.rect);
    }
    // A listener may destroy a rectangle still waiting in this list; its Ref then reads null and
    // it is skipped.
    for (auto& r : resized)
        if (r && r->gameObject()) Notify(r.Get());
}

void RectTransform::SetSizeDelta(Vector2 v) {
    ChangeRect([&] { _sizeDelta = v; });
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    auto corners = GetLocalCorners();
    for (auto& c : corners) c = TransformPoint(c);
    return corners;
}

// The pivot picks a point between the two anchors. With anchors 0 and 1, pivot 0.5 and a parent
// spanning -100 to 100, x is -100 + 200 * 0.5 = 0.
Vector2 RectTransform::AnchorReference() const {
    Rect parentRect;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentRect = p->rect();
    Vector2 anchor{_anchorMin.x + (_anchorMax.x - _anchorMin.x) * _pivot.x,
                   _anchorMin.y + (_anchorMax.y - _anchorMin.y) * _pivot.y};
    return {parentRect.x + parentRect.width * anchor.x, parentRect.y + parentRect.height * anchor.y};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 local = localPosition();
    Vector2 reference = AnchorReference();
    return {local.x - reference.x, local.y - reference.y};
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    Vector2 reference = AnchorReference();
    Vector3 local = localPosition();
    SetLocalPosition({reference.x + position.x, reference.y + position.y, local.z});
}

void RectTransform::SetAnchorMin(Vector2 v) {
    // Read before the anchor changes, because the reference point it is measured from moves with
    // the anchor.
    Vector2 anchored = anchoredPosition();
    ChangeRect([&] {
        _anchorMin = v;
        SetAnchoredPosition(anchored);
    });
}

void RectTransform::SetAnchorMax(Vector2 v) {
    Vector2 anchored = anchoredPosition();
    ChangeRect([&] {
        _anchorMax = v;
        SetAnchoredPosition(anchored);
    });
}

// The size does not depend on the pivot, but the rectangle's origin does, so children still have
// to be placed again.
void RectTransform::SetPivot(Vector2 v) {
    Vector2 anchored = anchoredPosition();
    ChangeRect([&] {
        _pivot = v;
        SetAnchoredPosition(anchored);
    });
}

// With a parent 200 wide, anchors 0 and 1 and a size delta of -20, the width is 180; a pivot of
// 0.5 puts the left edge at -90.
Rect RectTransform::rect() const {
    Vector2 parentSize;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->rect().size();
    float width = parentSize.x * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    float height = parentSize.y * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return {-_pivot.x * width, -_pivot.y * height, width, height};
}

// Solves rect()'s size formula for the size delta on one axis: 150 wide in a 200 wide parent with
// anchors 0 and 1 needs -50.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Vector2 parentSize;
    if (auto* p = dynamic_cast<const RectTransform*>(parent())) parentSize = p->rect().size();
    ChangeRect([&] {
        if (horizontal)
            _sizeDelta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
        else
            _sizeDelta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
    });
}

} // namespace engine
