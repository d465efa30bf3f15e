#pragma once
// A camera looking along its transform's forward axis (+z): orthographic (the 2D default) or
// perspective. It converts between world points, viewport points (0..1 across its rectangle of the
// screen, z = distance in front of the camera) and screen points (pixels, bottom left origin). Camera
// position and rotation count; its scale does not.
//
// main() is the first enabled camera, on an active object tagged "MainCamera", in the order cameras
// were enabled.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/rendering/RenderTexture.h"
#include "runtime/Event.h"

#include <optional>
#include <vector>

namespace engine {

class Camera : public Component {
public:
    static Camera* main();
    static std::vector<Camera*> allCameras();

    bool orthographic() const { return _orthographic; }
    void SetOrthographic(bool value) { _orthographic = value; }
    float orthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size) { _orthographicSize = size; }
    float fieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    float nearClipPlane = 0.3f, farClipPlane = 1000.0f;
    float depth = 0;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0};

    // Width over height: the pixel rectangle's, unless set.
    float aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect.reset(); }
    // The viewport rectangle (fractions of the screen) and the same in pixels.
    Rect rect() const { return _rect; }
    void SetRect(Rect rect) { _rect = rect; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // The pixel rectangle is relative to the target texture when there is one, else to the screen;
    // setting it sets the viewport rectangle.
    void SetPixelRect(Rect pixels);

    // Capture (CameraRender.cpp). The layers rendered (-1: all) and the render texture the camera
    // renders into (null: the screen).
    int cullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    RenderTexture* targetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = Ref<RenderTexture>(texture); }
    // Takes every setting of other, and its place and rotation, so that this camera sees what it sees.
    void CopyFrom(const Camera* other);
    // Renders once, whether or not the camera is enabled: onPreRender is raised, then the target texture
    // is filled with the background colour (the stand-in draws nothing else). Without a target texture
    // the screen keeps no pixels.
    void Render();
    // Raised before every Render with the camera (reset at every boot).
    static rt::Event<Camera*>& onPreRender();

    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half extents of the view at distance z in front of the camera.
    Vector2 HalfExtents(float z) const;

    bool _orthographic = true;
    float _orthographicSize = 5;
    float _fieldOfView = 60;
    std::optional<float> _aspect;
    Rect _rect{0, 0, 1, 1};
    int _cullingMask = -1;
    Ref<RenderTexture> _targetTexture;
};

} // namespace engine
