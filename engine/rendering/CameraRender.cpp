// What capture needs of the camera: its pixel rectangle, copying another camera and rendering once.
#include "engine/GameObject.h"
#include "engine/RunStatic.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/rendering/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
RunStatic<rt::Event<Camera*>> g_onPreRender;

// Clamping comes before the cast, since a channel above 1 would otherwise wrap around in the byte:
// 0.19 gives 48, 1.5 gives 255.
std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}
} // namespace

rt::Event<Camera*>& Camera::onPreRender() { return *g_onPreRender; }

void Camera::SetPixelRect(Rect pixels) {
    auto* target = _targetTexture.Get();
    float w = static_cast<float>(target ? target->width() : Screen::width());
    float h = static_cast<float>(target ? target->height() : Screen::height());
    // On a 1000 x 2000 target, pixels (500, 0, 500, 2000) become (0.5, 0, 0.5, 1). A target
    // without area leaves the rectangle as it was.
    if (w > 0 && h > 0) _rect = Rect(pixels.x / w, pixels.y / h, pixels.width / w, pixels.height / h);
}

void Camera::CopyFrom(const Camera* other) {
    if (!other || other == this) return;
    _orthographic = other->_orthographic;
    _orthographicSize = other->_orthographicSize;
    _fieldOfView = other->_fieldOfView;
    // An unset aspect is copied as unset, so this camera goes on deriving it from its own pixel
    // rectangle.
    _aspect = other->_aspect;
    _rect = other->_rect;
    _cullingMask = other->_cullingMask;
    _targetTexture = other->_targetTexture;
    nearClipPlane = other->nearClipPlane;
    farClipPlane = other->farClipPlane;
    depth = other->depth;
    backgroundColor = other->backgroundColor;
    transform()->SetPositionAndRotation(other->transform()->position(), other->transform()->rotation());
}

void Camera::Render() {
    // The event comes before the target and colour are read, so a handler that changes either one
    // affects this very render.
    g_onPreRender->Raise(this);
    if (auto* target = _targetTexture.Get())
        target->Fill(Color32{ToByte(backgroundColor.r), ToByte(backgroundColor.g), ToByte(backgroundColor.b), ToByte(backgroundColor.a)});
}

} // namespace engine
