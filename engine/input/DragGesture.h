#pragma once
// One drag on an object as the event system hands it over: the potential-drag and begin-drag
// notifications, drag steps that each move the pointer by a delta, and the end, each to every handler on
// the object (its scroll view and whatever listens beside it). The caller steps the frames between the
// moves, so a gesture's length is game time on the engine's clock.
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/input/PointerEventData.h"

namespace engine {

class GameObject;

class DragGesture {
public:
    explicit DragGesture(GameObject* target, Vector2 start = {0, 0});
    void Begin();
    void Move(Vector2 delta);
    void End();

private:
    Ref<GameObject> _target;
    PointerEventData _data;
};

} // namespace engine
