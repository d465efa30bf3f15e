/*
 * Counts the steps of a left-button drag and decides at its end whether to replay it.
 */
#include "sdk/Scripts/Gestures/FastDragFixer.h"

#include "engine/GameObject.h"

namespace VantorSDK::Scripts::Gestures {

using engine::PointerEventData;

void FastDragFixer::Awake() {
    if (!_scrollRect) _scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
}

void FastDragFixer::OnBeginDrag(PointerEventData& eventData) {
    // With no drag under way, a begin refused here leaves _dragging false, so the steps and the
    // end that follow are ignored too.
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    _dragFrameCounter = 0;
    _dragging = true;
}

void FastDragFixer::OnDrag(PointerEventData&) {
    if (_dragging) ++_dragFrameCounter;
}

void FastDragFixer::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !_dragging) return;
    // Cleared before the early return, so a longer drag or a missing view does not leave the fixer
    // dragging.
    _dragging = false;
    engine::ScrollRect* view = _scrollRect.Get();
    if (_dragFrameCounter != 1 || !view) return;
    view->SetDragging(true);
    view->OnDrag(eventData);
    view->SetDragging(false);
}

} // namespace VantorSDK::Scripts::Gestures
