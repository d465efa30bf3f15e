/*
 * Turns pointer 0's press and release into calls on the pressed object's MouseEventHandler
 * components. Step reads the frame's pointer records and asks ColliderAt what lies under each
 * point; the object that was hit waits in g_pressed, across frames if need be, until the release
 * arrives. ColliderAt keeps no state, so the release is tested against the colliders as they are
 * at that moment.
 */
#include "engine/input/MouseEvents.h"

#include "engine/Engine.h"
#include "engine/RunStatic.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/rendering/Camera.h"

#include <cmath>
#include <functional>
#include <limits>

namespace engine {

namespace {
RunStatic<Ref<GameObject>> g_pressed;

void Send(GameObject* target, void (MouseEventHandler::*notification)()) {
    ExecuteEvents::Execute<MouseEventHandler>(target, [&](MouseEventHandler& h) { (h.*notification)(); });
}
} // namespace

Collider2D* MouseEvents::ColliderAt(Vector2 screenPoint) {
    Camera* camera = Camera::main();
    if (!camera) return nullptr;
    Vector3 near = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->nearClipPlane});
    Vector3 far = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, camera->farClipPlane});
    Vector3 forward = camera->transform()->forward();
    Collider2D* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Collider2D* c : Physics2D::ActiveColliders()) {
        if (!LayerMask(LayerMask::DefaultRaycastLayers).Contains(c->gameObject()->layer())) continue;
        // Where the view ray crosses the collider's plane (z of its object).
        float z = c->transform()->position().z;
        float dz = far.z - near.z;
        // The fraction of the way from near to far at which z equals the object's: with near.z -9,
        // far.z 91 and the object at 0 it is 9 / 100 = 0.09. A ray of constant z would divide by
        // zero, so the near point is used.
        Vector3 point = std::fabs(dz) > 1e-9f ? near + (far - near) * ((z - near.z) / dz) : near;
        if (!c->OverlapPoint({point.x, point.y})) continue;
        float distance = Vector3::Dot(point - camera->transform()->position(), forward);
        if (distance < 0) continue;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    return best;
}

void MouseEvents::Step() {
    for (const auto& p : Input::PointerFrames()) {
        if (p.pointerId != 0) continue;
        // Handled before the release, so a tap that begins and ends within one frame gets both
        // notifications.
        if (p.pressed) {
            Collider2D* hit = ColliderAt(p.position);
            g_pressed = hit ? hit->gameObject() : nullptr;
            Send(g_pressed->Get(), &MouseEventHandler::OnMouseDown);
        }
        if (p.released && g_pressed) {
            Ref<GameObject> target = g_pressed;
            g_pressed->Reset();
            Send(target.Get(), &MouseEventHandler::OnMouseUp);
            Collider2D* over = ColliderAt(p.position);
            // OnMouseUp may have destroyed the object, so target is tested again. Objects are
            // compared, so ending over another collider of the same object counts too.
            if (target && over && over->gameObject() == target.Get())
                Send(target.Get(), &MouseEventHandler::OnMouseUpAsButton);
        }
    }
}

} // namespace engine
