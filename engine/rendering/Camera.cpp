/*
 * Keeps the list of enabled cameras and converts points between world, viewport and screen space.
 * Viewport space is the hub: world to screen goes through it, and screen to world takes the same
 * two steps backwards. pixelRect() gives the screen side and, unless an aspect is set, the ratio
 * HalfExtents() uses for the world side. Nothing is cached, so a new resolution, target texture or
 * rectangle shows in the next call.
 */
#include "engine/rendering/Camera.h"

#include "engine/EnabledList.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/RunStatic.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
RunStatic<EnabledList<Camera>> g_cameras;
} // namespace

void Camera::OnEnable() { g_cameras->Add(this); }
void Camera::OnDisable() { g_cameras->Remove(this); }

Camera* Camera::main() {
    for (Camera* c : g_cameras->Active())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return g_cameras->Active(); }

Rect Camera::pixelRect() const {
    auto* target = _targetTexture.Get();
    float w = static_cast<float>(target ? target->width() : Screen::width());
    float h = static_cast<float>(target ? target->height() : Screen::height());
    return Rect(_rect.x * w, _rect.y * h, _rect.width * w, _rect.height * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    if (_aspect) return *_aspect;
    Rect r = pixelRect();
    // A rectangle without height gives 1 instead of a division by zero.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector2 Camera::HalfExtents(float z) const {
    // An orthographic view ignores z; a perspective one grows with it: 90 degrees at z = 4 gives
    // tan(45°) * 4 = 4.
    float halfHeight = _orthographic ? _orthographicSize : std::tan(_fieldOfView * Mathf::Deg2Rad * 0.5f) * z;
    return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = Quaternion::Inverse(transform()->rotation()) * (world - transform()->position());
    Vector2 half = HalfExtents(local.z);
    // A perspective point at z = 0 has zero extents and would divide by zero, so it maps to the
    // centre. The negated comparisons also catch NaN.
    if (!(std::fabs(half.x) > 0) || !(std::fabs(half.y) > 0)) return {0.5f, 0.5f, local.z};
    return {(local.x / half.x + 1) * 0.5f, (local.y / half.y + 1) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector2 half = HalfExtents(viewport.z);
    Vector3 local{(viewport.x * 2 - 1) * half.x, (viewport.y * 2 - 1) * half.y, viewport.z};
    return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

} // namespace engine
