/*
 * Keeps a list of the enabled canvases and fits each screen-space root canvas to the screen.
 * Changes of mode, camera, plane distance or scale factor all end in UpdateScreenRect, which
 * recomputes the whole rectangle from the current fields, so their order does not matter. Whether
 * a canvas is a root is found by walking up the hierarchy at each call rather than stored, so
 * reparenting or disabling a canvas above changes the answer at once.
 */
#include "engine/ui/Canvas.h"

#include "engine/EnabledList.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Screen.h"
#include "engine/RunStatic.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

namespace engine {

namespace {
RunStatic<EnabledList<Canvas>> g_canvases;

Canvas* ParentCanvas(const Canvas* canvas) {
    Transform* parent = canvas->transform()->parent();
    for (Transform* t = parent; t; t = t->parent()) {
        // An inactive object, or a disabled canvas on an active one, is passed over and the walk
        // goes on, so a canvas further up can still be the parent.
        if (!t->gameObject()->activeInHierarchy()) continue;
        for (Component* c : t->gameObject()->components())
            if (auto* found = dynamic_cast<Canvas*>(c); found && found->enabled()) return found;
    }
    return nullptr;
}
} // namespace

void Canvas::Awake() { UpdateScreenRect(); }

void Canvas::OnEnable() {
    g_canvases->Add(this);
    UpdateScreenRect();
}

void Canvas::OnDisable() { g_canvases->Remove(this); }

std::vector<Canvas*> Canvas::ActiveCanvases() { return g_canvases->Active(); }

void Canvas::SetRenderMode(RenderMode mode) {
    _renderMode = mode;
    UpdateScreenRect();
}

Camera* Canvas::worldCamera() const { return _worldCamera.Get(); }

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
    UpdateScreenRect();
}

void Canvas::SetPlaneDistance(float distance) {
    _planeDistance = distance;
    UpdateScreenRect();
}

void Canvas::SetScaleFactor(float factor) {
    // Written as a negated comparison so that NaN is rejected along with zero and negatives;
    // UpdateScreenRect divides by this factor.
    if (!(factor > 0)) return;
    _scaleFactor = factor;
    UpdateScreenRect();
}

bool Canvas::isRootCanvas() const { return ParentCanvas(this) == nullptr; }

Canvas* Canvas::rootCanvas() const {
    const Canvas* current = this;
    while (Canvas* parent = ParentCanvas(current)) current = parent;
    return const_cast<Canvas*>(current);
}

Camera* Canvas::eventCamera() const {
    Canvas* root = rootCanvas();
    if (root->_renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    // Without its camera this mode is laid out as an overlay by UpdateScreenRect, so events use no
    // camera either.
    if (root->_renderMode == RenderMode::ScreenSpaceCamera && !root->_worldCamera) return nullptr;
    return root->_worldCamera ? root->_worldCamera.Get() : Camera::main();
}

void Canvas::UpdateScreenRect() {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    if (!rect || !isRootCanvas()) return;
    if (_renderMode == RenderMode::WorldSpace) return;
    Camera* camera = _renderMode == RenderMode::ScreenSpaceCamera ? _worldCamera.Get() : nullptr;
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0.5f, 0.5f});
    // Size and scale cancel out: a 1000 pixel wide screen at factor 2 gives 500 units, each drawn
    // 2 pixels wide.
    rect->SetSizeDelta({w / _scaleFactor, h / _scaleFactor});
    if (!camera) {
        // Overlay: canvas units are screen pixels.
        rect->SetLocalScale({_scaleFactor, _scaleFactor, 1});
        rect->SetPosition({w * 0.5f, h * 0.5f, 0});
        rect->SetRotation(Quaternion::identity());
        return;
    }
    // In front of the camera, sized so that the canvas exactly covers its view at planeDistance.
    Vector3 bottomLeft = camera->ViewportToWorldPoint({0, 0, _planeDistance});
    Vector3 topRight = camera->ViewportToWorldPoint({1, 1, _planeDistance});
    Vector3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, _planeDistance});
    Vector3 right = camera->transform()->rotation() * Vector3::right();
    float worldWidth = Vector3::Dot(topRight - bottomLeft, right);
    // The width of w / factor units times this scale must equal worldWidth: 20 world units over
    // 1000 pixels at factor 2 give 0.04, and 500 units * 0.04 = 20. A zero-width screen falls back
    // to 1 instead of dividing by zero.
    float unit = w > 0 ? worldWidth / w * _scaleFactor : 1;
    rect->SetRotation(camera->transform()->rotation());
    rect->SetLocalScale({unit, unit, unit});
    rect->SetPosition(centre);
}

void Canvas::ForceUpdateCanvases() {
    // Rectangles come first so that the layout rebuilds work from the new canvas sizes. The list
    // holds nested canvases too, which UpdateScreenRect leaves alone.
    for (Canvas* c : ActiveCanvases()) c->UpdateScreenRect();
    LayoutRebuilder::RebuildPending();
}

} // namespace engine
