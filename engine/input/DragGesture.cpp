/*
 * Plays a drag straight to one object through ExecuteEvents, without raycasting or a drag
 * threshold. The methods share one PointerEventData, so the order is Begin, the moves, then End.
 */
#include "engine/input/DragGesture.h"

#include "engine/GameObject.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/ExecuteEvents.h"

namespace engine {

DragGesture::DragGesture(GameObject* target, Vector2 start) : _target(target) {
    _data.position = start;
    _data.pressPosition = start;
    _data.pointerDrag = _target;
}

void DragGesture::Begin() {
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(_target.Get(), [&](auto& h) { h.OnInitializePotentialDrag(_data); });
    // Set between the two notifications: potential-drag handlers still see dragging false,
    // begin-drag handlers see it true.
    _data.dragging = true;
    ExecuteEvents::Execute<IBeginDragHandler>(_target.Get(), [&](auto& h) { h.OnBeginDrag(_data); });
}

void DragGesture::Move(Vector2 delta) {
    _data.delta = delta;
    _data.position = _data.position + delta;
    ExecuteEvents::Execute<IDragHandler>(_target.Get(), [&](auto& h) { h.OnDrag(_data); });
}

void DragGesture::End() {
    _data.delta = {0, 0};
    ExecuteEvents::Execute<IEndDragHandler>(_target.Get(), [&](auto& h) { h.OnEndDrag(_data); });
    _data.dragging = false;
}

} // namespace engine
