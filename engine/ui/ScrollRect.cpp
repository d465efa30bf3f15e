/*
 * Scrolls by moving the content's anchored position; the scroll position is not stored but
 * measured from the content's corner and the viewport when asked for. Drags, scroll input and
 * SetNormalizedPosition all end in MoveContent, which applies the axis switches, the clamping and
 * the change event. OnBeginDrag must accept a drag before OnDrag moves anything.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

RectTransform* ScrollRect::viewport() const { return _viewport ? _viewport.Get() : dynamic_cast<RectTransform*>(transform()); }

Vector2 ScrollRect::Overflow() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {0, 0};
    Vector2 cs = c->rect().size(), vs = v->rect().size();
    return {std::max(0.0f, cs.x - vs.x), std::max(0.0f, cs.y - vs.y)};
}

// The content's corner offsets against the viewport: 0 at the left / bottom end of the scroll range.
Vector2 ScrollRect::normalizedPosition() const {
    RectTransform* c = content();
    RectTransform* v = viewport();
    if (!c || !v) return {0, 0};
    Vector2 overflow = Overflow();
    Vector3 contentMin = v->InverseTransformPoint(c->GetWorldCorners()[0]);
    Rect view = v->rect();
    // Content 300 wide in a viewport of 100 overflows by 200; with its left edge 50 left of the
    // view, x is 0.25. An axis without overflow gives 0, which avoids dividing by zero.
    float x = overflow.x > 0 ? (view.xMin() - contentMin.x) / overflow.x : 0;
    float y = overflow.y > 0 ? (view.yMin() - contentMin.y) / overflow.y : 0;
    return {x, y};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    Vector2 now = normalizedPosition();
    Vector2 overflow = Overflow();
    // Moving the content right shows more of its left end: the normalized position falls.
    MoveContent({-(position.x - now.x) * overflow.x, -(position.y - now.y) * overflow.y});
}

void ScrollRect::MoveContent(Vector2 delta) {
    RectTransform* c = content();
    if (!c) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return;
    Vector2 before = normalizedPosition();
    c->SetAnchoredPosition(c->anchoredPosition() + delta);
    if (movementType == MovementType::Clamped) {
        Vector2 n = normalizedPosition();
        Vector2 overflow = Overflow();
        Vector2 clamped{std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)};
        // At -0.1 with an overflow of 200, the content goes back left by 20 units, to 0.
        c->SetAnchoredPosition(c->anchoredPosition() - Vector2((clamped.x - n.x) * overflow.x, (clamped.y - n.y) * overflow.y));
    }
    Vector2 after = normalizedPosition();
    // Compared after clamping, so a push beyond the end that is fully undone raises no event.
    if (!(after == before)) onValueChanged.Raise(after);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging) return;
    // Screen pixels to the content's parent units.
    float scale = 1;
    if (RectTransform* c = content(); c && c->parent()) scale = c->parent()->lossyScale().x;
    // With a parent scale of 2, a drag of 10 pixels moves the content 5 units; a zero scale leaves
    // the delta as it is.
    MoveContent(eventData.delta * (scale != 0 ? 1.0f / scale : 1.0f));
}

void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnScroll(PointerEventData& eventData) { MoveContent(eventData.delta * scrollSensitivity); }

} // namespace engine
