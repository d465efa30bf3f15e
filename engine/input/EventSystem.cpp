/*
 * Turns the pointer frames of the input step into notifications on UI objects. Update keeps one
 * PointerEventData per pointer id, refreshes its position and its frontmost raycast hit, then
 * hands it to ProcessPress, ProcessMove or ProcessRelease. The press stores its targets in that
 * data, and the later steps rely on them until the release clears them and the entry is erased.
 * Selection is separate state, changed by a press or by a direct call to SetSelectedGameObject.
 */
#include "engine/input/EventSystem.h"

#include "engine/EnabledList.h"
#include "engine/RunStatic.h"
#include "engine/Time.h"
#include "engine/input/BaseRaycaster.h"
#include "engine/input/EventHandlers.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/rendering/SortingLayer.h"

#include <algorithm>

namespace engine {

namespace {
RunStatic<EnabledList<EventSystem>> g_systems;
} // namespace

// Null while no event system is active, so callers have to check the result.
EventSystem* EventSystem::current() {
    auto active = g_systems->Active();
    return active.empty() ? nullptr : active.back();
}

void EventSystem::OnEnable() { g_systems->Add(this); }

void EventSystem::OnDisable() {
    g_systems->Remove(this);
    // Forgets presses and drags in progress without notifying their targets. The selection is
    // kept.
    _pointers.clear();
}

// Each raycaster fills its own list, and the hits are merged with the raycaster's position m as
// the last tie-break. The results vector is cleared first, so nothing the caller had in it
// survives.
void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    auto raycasters = BaseRaycaster::ActiveRaycasters();
    std::vector<std::pair<size_t, RaycastResult>> all;
    for (size_t m = 0; m < raycasters.size(); ++m) {
        std::vector<RaycastResult> found;
        raycasters[m]->Raycast(eventData, found);
        for (auto& r : found) all.emplace_back(m, r);
    }
    // Frontmost first: sorting layer, sorting order, depth; then the module order.
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) {
        // Layers are compared by their value and not by their ID, since the ID only identifies a
        // layer.
        int la = SortingLayer::GetLayerValueFromID(a.second.sortingLayer);
        int lb = SortingLayer::GetLayerValueFromID(b.second.sortingLayer);
        if (la != lb) return la > lb;
        if (a.second.sortingOrder != b.second.sortingOrder) return a.second.sortingOrder > b.second.sortingOrder;
        // Depth is an index within one raycaster's graphics, so it means nothing between two
        // modules. With equal layer and order, hits of different modules fall through to the
        // module order below.
        if (a.second.module == b.second.module && a.second.depth != b.second.depth) return a.second.depth > b.second.depth;
        return a.first < b.first;
    });
    for (size_t i = 0; i < all.size(); ++i) {
        // The index is the final rank, so it can be set only after sorting: 0 is the frontmost
        // hit.
        all[i].second.index = static_cast<int>(i);
        results.push_back(all[i].second);
    }
}

bool EventSystem::IsPointOverGameObject(Vector2 screenPoint) {
    PointerEventData data;
    data.position = screenPoint;
    std::vector<RaycastResult> results;
    RaycastAll(data, results);
    return !results.empty();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) {
    if (pointerId < 0) pointerId = 0;
    // Uses the input step's pointers and a fresh raycast instead of _pointers, so the answer is
    // already right for code that runs before this frame's Update, such as a mouse-down handler.
    for (const auto& p : Input::PointerFrames())
        if (p.pointerId == pointerId) return IsPointOverGameObject(p.position);
    // With nothing pressed, pointer 0 has no frame, but a hovering mouse still has a position.
    // Other fingers exist only while they touch.
    if (pointerId == 0) {
        Vector3 mouse = Input::mousePosition();
        return IsPointOverGameObject({mouse.x, mouse.y});
    }
    return false;
}

void EventSystem::SetSelectedGameObject(GameObject* selected) {
    if (_selected.Get() == selected) return;
    BaseEventData data;
    // Deselect goes out before _selected changes and select after it, so a handler that asks for
    // currentSelectedGameObject sees the old object in the first case and the new one in the
    // second.
    if (GameObject* previous = _selected.Get())
        ExecuteEvents::Execute<IDeselectHandler>(previous, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    _selected = selected;
    if (selected) ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
}

void EventSystem::Update() {
    for (const auto& frame : Input::PointerFrames()) {
        auto& slot = _pointers[frame.pointerId];
        if (!slot) slot = std::make_unique<PointerEventData>();
        PointerEventData& data = *slot;
        data.pointerId = frame.pointerId;
        data.position = frame.position;
        data.delta = frame.delta;
        std::vector<RaycastResult> results;
        RaycastAll(data, results);
        // An empty result replaces last frame's hit, so a pointer that left every target does not
        // keep pointing at the old one.
        data.pointerCurrentRaycast = results.empty() ? RaycastResult{} : results.front();
        if (frame.pressed) ProcessPress(data);
        // A press frame is no move: dragging is considered from the next frame on, measured
        // against the position stored by the press.
        if (!frame.pressed && frame.held) ProcessMove(data);
        if (frame.released) {
            ProcessRelease(data);
            _pointers.erase(frame.pointerId);
        }
    }
}

void EventSystem::ProcessPress(PointerEventData& data) {
    data.eligibleForClick = true;
    data.dragging = false;
    // Reset before the potential-drag notification below, whose handlers get the data by reference
    // and may switch the threshold off for this press.
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    GameObject* hit = data.pointerCurrentRaycast.gameObject.Get();

    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit);
    // Pressing where nothing up the hierarchy can be selected gives null here and so clears the
    // selection.
    if (selectable != _selected.Get()) SetSelectedGameObject(selectable);

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    // An object with only a click handler takes no pointer down, yet must be remembered as pressed
    // or the release could not click it.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    float now = Time::unscaledTime();
    data.clickCount = (pressed && pressed == data.pointerClick.Get() && now - data.clickTime < 0.3f) ? data.clickCount + 1 : 1;
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    if (GameObject* drag = data.pointerDrag.Get())
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessMove(PointerEventData& data) {
    GameObject* drag = data.pointerDrag.Get();
    if (!drag) return;
    if (!data.dragging) {
        Vector2 moved = data.position - data.pressPosition;
        // The distance is measured from the press and not from the last frame. With the threshold
        // at 10, a press at x 700 moved to 705 stays a press, and moving on to 730 starts the
        // drag.
        if (data.useDragThreshold && moved.magnitude() < static_cast<float>(pixelDragThreshold)) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
        data.dragging = true;
        // A press that turned into a drag is no click.
        if (GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
            // Cleared so that the release does not send this object a second pointer up. When the
            // pressed object is also the drag target, it keeps the press and gets its pointer up
            // on release.
            data.pointerPress.Reset();
        }
        data.eligibleForClick = false;
    }
    // The first drag step follows begin drag in the same frame. The target is read again because
    // the handlers above could have changed it.
    if (data.dragging && (data.delta.x != 0 || data.delta.y != 0))
        if (GameObject* target = data.pointerDrag.Get())
            ExecuteEvents::Execute<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    GameObject* pressed = data.pointerPress.Get();
    if (pressed) ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(data.pointerCurrentRaycast.gameObject.Get());
    // A click needs the release to resolve to the object that took the press, and no drag in
    // between, since a drag clears eligibleForClick.
    if (pressed && pressed == clickTarget && data.eligibleForClick) {
        data.pointerClick = pressed;
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (data.dragging)
        if (GameObject* drag = data.pointerDrag.Get())
            ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.eligibleForClick = false;
    data.pointerPress.Reset();
    data.rawPointerPress.Reset();
    // Cleared only after the end-drag notification, so its handlers still see dragging true.
    data.dragging = false;
    data.pointerDrag.Reset();
}

} // namespace engine
