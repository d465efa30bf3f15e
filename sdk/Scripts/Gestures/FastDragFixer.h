#pragma once
// Rescues a flick on a scroll view that ends after exactly one drag step: the view would drop it, so the
// fixer replays the end of the drag as one more drag step while it holds the view's dragging flag.
// Longer drags are left to the view. Sits on the scroll view's object (the view is taken from there when
// the editor set none).
#include "engine/Component.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/PointerEventData.h"
#include "engine/ui/ScrollRect.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Gestures {

class FastDragFixer : public engine::Component, public engine::IBeginDragHandler, public engine::IDragHandler,
                      public engine::IEndDragHandler {
public:
    // Editor field.
    engine::Ref<engine::ScrollRect> _scrollRect;

    void Awake() override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    int DragFrameCounter() const { return _dragFrameCounter; }
    bool Dragging() const { return _dragging; }

private:
    int _dragFrameCounter = 0;
    bool _dragging = false;
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::FastDragFixer, "VantorSDK.Scripts.Gestures.FastDragFixer")
