#pragma once
// A scroll view: dragging moves its content inside the viewport (horizontally, vertically or both) and
// raises onValueChanged with the normalized position (0..1 per axis: 0 is the left / bottom end). While
// a drag is in progress isDragging() is true. The headless view has no inertia: the content stops where
// the drag leaves it, kept inside the viewport when the movement is clamped.
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "runtime/Event.h"

namespace engine {

class ScrollRect : public Component, public IInitializePotentialDragHandler, public IBeginDragHandler,
                   public IDragHandler, public IEndDragHandler, public IScrollHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    rt::Event<Vector2> onValueChanged;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    bool inertia = true;
    float scrollSensitivity = 1;

    RectTransform* content() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The view the content moves in; this object's rectangle without one.
    RectTransform* viewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }

    bool isDragging() const { return _dragging; }
    // The dragging flag a helper holds for a drag step it hands the view itself (a flick the view would
    // otherwise drop).
    void SetDragging(bool dragging) { _dragging = dragging; }
    Vector2 velocity() const { return {0, 0}; }
    void StopMovement() {}
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 position);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void OnDisable() override { _dragging = false; }

private:
    // The content's extent beyond the viewport per axis (0 when it fits).
    Vector2 Overflow() const;
    void MoveContent(Vector2 delta);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _dragging = false;
};

} // namespace engine
