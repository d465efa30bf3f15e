#pragma once
// What the event system hands to pointer handlers: where the pointer is and was pressed, what the UI
// raycast found there, and which objects took the press and the drag.
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

class BaseRaycaster;
class GameObject;

struct RaycastResult {
    Ref<GameObject> gameObject;
    BaseRaycaster* module = nullptr;
    float distance = 0;
    int index = 0;
    int depth = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    int pointerId = 0;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    InputButton button = InputButton::Left;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;     // the object that took the press (its down or click handler)
    Ref<GameObject> rawPointerPress;  // what the press hit
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    Ref<GameObject> pointerClick;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;
};

} // namespace engine
