/*
 * Passes the three drag notifications on through SplitDelta, each under its own handler interface,
 * so begin, drag and end are routed independently of each other.
 */
#include "sdk/Scripts/Gestures/DragEventForwarder.h"

namespace VantorSDK::Scripts::Gestures {

using engine::PointerEventData;

void DragEventForwarder::OnBeginDrag(PointerEventData& eventData) {
    // The lambda holds eventData by reference, so the handler reads the delta as SplitDelta has
    // just rewritten it.
    SplitDelta<engine::IBeginDragHandler>(eventData, [&](engine::IBeginDragHandler& h) { h.OnBeginDrag(eventData); });
}

void DragEventForwarder::OnDrag(PointerEventData& eventData) {
    SplitDelta<engine::IDragHandler>(eventData, [&](engine::IDragHandler& h) { h.OnDrag(eventData); });
}

void DragEventForwarder::OnEndDrag(PointerEventData& eventData) {
    SplitDelta<engine::IEndDragHandler>(eventData, [&](engine::IEndDragHandler& h) { h.OnEndDrag(eventData); });
}

} // namespace VantorSDK::Scripts::Gestures
