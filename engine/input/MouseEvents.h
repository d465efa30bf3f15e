#pragma once
// Presses on 2D colliders. When pointer 0 goes down, the main camera's view at the pointer picks the
// collider under it (the one nearest the camera; among equally near ones the first enabled) and every
// enabled MouseEventHandler component on the collider's object gets OnMouseDown; at the release the
// same components get OnMouseUp, and OnMouseUpAsButton when the pointer is still over that collider.
// Interface elements do not stand in the way: code that must not react under a button asks the event
// system (EventSystem::IsPointerOverGameObject) itself.
#include "engine/Math.h"

namespace engine {

class Collider2D;

class MouseEventHandler {
public:
    virtual ~MouseEventHandler() = default;
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
};

class MouseEvents {
public:
    // The collider under a screen point through the main camera; null without one.
    static Collider2D* ColliderAt(Vector2 screenPoint);
    // Part of the input step: sends the notifications of this frame's press and release.
    static void Step();
};

} // namespace engine
