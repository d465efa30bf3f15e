/*
 * Holds what visible UI elements share: colour and material with change marking, the search for
 * their canvas, and the pointer hit test. Setters mark only the part that changed and do nothing
 * for an equal value. Raycast turns a screen point into the element's local space and compares it
 * with the rectangle there, so rotated and scaled elements need no special case.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/RunStatic.h"
#include "engine/rendering/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"

#include <cmath>

namespace engine {

namespace {
RunStatic<Ref<Material>> g_defaultMaterial;
} // namespace

Material* Graphic::defaultGraphicMaterial() {
    if (!g_defaultMaterial) {
        Material* m = Material::Create("UI/Default");
        m->SetName("Default UI Material");
        g_defaultMaterial = m;
    }
    return g_defaultMaterial->Get();
}

void Graphic::SetColor(Color color) {
    if (color == _color) return;
    _color = color;
    SetVerticesDirty();
}

Material* Graphic::material() const { return _material ? _material.Get() : defaultGraphicMaterial(); }

void Graphic::SetMaterial(Material* material) {
    if (_material.Get() == material) return;
    _material = material;
    SetMaterialDirty();
}

Material* Graphic::materialForRendering() const {
    Material* current = material();
    // Collected as references before any modifier runs, because a modifier may add or destroy
    // components while it works; one destroyed meanwhile comes back null and is skipped.
    std::vector<Ref<Component>> modifiers;
    for (Component* c : gameObject()->components())
        if (dynamic_cast<IMaterialModifier*>(c)) modifiers.emplace_back(c);
    for (auto& ref : modifiers) {
        Component* c = ref.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // Each modifier receives the result of the one before it, so component order matters.
        current = dynamic_cast<IMaterialModifier*>(c)->GetModifiedMaterial(current);
    }
    return current;
}

// Starts at the graphic's own object, so a canvas beside it is found before those above.
Canvas* Graphic::canvas() const {
    for (Transform* t = transform(); t; t = t->parent())
        for (Component* c : t->gameObject()->components())
            if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->enabled()) return canvas;
    return nullptr;
}

bool Graphic::ScreenPointToLocal(Vector2 screenPoint, Camera* eventCamera, Vector2& local) const {
    if (!eventCamera) {
        // Overlay canvases: world units are screen pixels.
        Vector3 l = transform()->InverseTransformPoint({screenPoint.x, screenPoint.y, transform()->position().z});
        local = {l.x, l.y};
        return true;
    }
    // The view ray through the point, met with the element's plane.
    Vector3 origin = eventCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, eventCamera->nearClipPlane});
    Vector3 direction;
    // Orthographic rays are all parallel to the camera's forward axis; perspective rays spread
    // out, so the direction comes from a second point at the far plane.
    if (eventCamera->orthographic()) {
        direction = eventCamera->transform()->forward();
    } else {
        Vector3 farPoint = eventCamera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, eventCamera->farClipPlane});
        direction = (farPoint - origin).normalized();
    }
    Vector3 normal = transform()->forward();
    float denom = Vector3::Dot(normal, direction);
    // The ray runs almost parallel to the plane, and dividing would give a huge or infinite
    // distance.
    if (std::fabs(denom) < 1e-8f) return false;
    // Distance along the ray: with the plane 100 away along its normal and denom 0.5, the ray
    // travels 200 to meet it. For an element turned away both dot products change sign, so it is
    // still hit; a negative result means the plane lies behind the ray's start.
    float t = Vector3::Dot(transform()->position() - origin, normal) / denom;
    if (t < 0) return false;
    Vector3 l = transform()->InverseTransformPoint(origin + direction * t);
    local = {l.x, l.y};
    return true;
}

bool Graphic::Raycast(Vector2 screenPoint, Camera* eventCamera) const {
    if (!isActiveAndEnabled()) return false;
    auto* rect = rectTransform();
    if (!rect) return false;
    Vector2 local;
    if (!ScreenPointToLocal(screenPoint, eventCamera, local)) return false;
    Rect r = rect->rect();
    // All four edges count as inside, so a point on a border shared by two elements hits both.
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

void Graphic::SetAllDirty() {
    SetLayoutDirty();
    SetVerticesDirty();
    SetMaterialDirty();
}

void Graphic::SetLayoutDirty() { LayoutRebuilder::MarkLayoutForRebuild(rectTransform()); }

} // namespace engine
