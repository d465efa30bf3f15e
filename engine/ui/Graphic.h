#pragma once
// The base of UI elements that draw: a colour, a material, and whether the element is a raycast target
// (input reaches it and it blocks what lies behind it). The material is the one assigned, else the
// shared default UI material; materialForRendering is what the element actually renders with after the
// material modifiers (IMaterialModifier components on its object, in component order).
//
// Nothing is drawn; dirty marks are counted so tests can see that an element asked to be redrawn.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/rendering/Material.h"

namespace engine {

class Camera;
class Canvas;

class Graphic : public Component {
public:
    Color color() const { return _color; }
    void SetColor(Color color);
    bool raycastTarget = true;

    Material* material() const;
    void SetMaterial(Material* material);
    virtual Material* materialForRendering() const;
    // One material per run that elements without their own use.
    static Material* defaultGraphicMaterial();

    RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }
    // The nearest enabled canvas on this object or above it; null outside a canvas.
    Canvas* canvas() const;

    // Whether the screen point (pixels) falls on this element, seen through the camera (null for overlay
    // canvases). Inactive or disabled elements never match.
    virtual bool Raycast(Vector2 screenPoint, Camera* eventCamera) const;
    // The screen point in this element's local space; false when the view ray misses its plane.
    bool ScreenPointToLocal(Vector2 screenPoint, Camera* eventCamera, Vector2& local) const;

    void SetAllDirty();
    void SetVerticesDirty() { ++_verticesDirty; }
    void SetMaterialDirty() { ++_materialDirty; }
    void SetLayoutDirty();
    int verticesDirtyCount() const { return _verticesDirty; }
    int materialDirtyCount() const { return _materialDirty; }

private:
    Color _color = Color::white();
    Ref<Material> _material;
    int _verticesDirty = 0, _materialDirty = 0;
};

} // namespace engine
