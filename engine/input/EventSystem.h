#pragma once
// The event system: the scene's one pointer processor. Each frame (in its Update, which runs before
// other components' updates) it takes the pointers the input step touched, raycasts through the
// raycasters and sends the pointer notifications: down (to the first object up the hierarchy with a
// handler), up and click (when released over the object that took the press), potential drag, begin
// drag (after the pointer moved pixelDragThreshold pixels), drag and end drag.
//
// current() is the most recently enabled event system.
#include "engine/Component.h"
#include "engine/input/PointerEventData.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {

class EventSystem : public Component {
public:
    static constexpr int DefaultExecutionOrder = -1000;

    static EventSystem* current();

    int pixelDragThreshold = 10;

    // All raycast results at the event's position, frontmost first.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    // Whether the pointer (-1 or 0: the mouse / first finger) is over a raycast target right now.
    bool IsPointerOverGameObject(int pointerId = -1);
    // Whether anything under the screen point is a raycast target.
    bool IsPointOverGameObject(Vector2 screenPoint);

    GameObject* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(GameObject* selected);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPress(PointerEventData& data);
    void ProcessMove(PointerEventData& data);
    void ProcessRelease(PointerEventData& data);

    std::map<int, std::unique_ptr<PointerEventData>> _pointers;
    Ref<GameObject> _selected;
};

} // namespace engine
