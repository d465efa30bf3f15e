#pragma once
// The transform of a UI object: a rectangle placed against its parent's rectangle by anchors (fractions
// of the parent's size), a pivot (a fraction of its own size), a size delta and an anchored position
// (the pivot's offset from the anchors' reference point). The local position follows the anchored
// position; a parent without a rectangle counts as a zero-sized rectangle at its origin.
//
// When a rectangle changes size, its child rectangles keep their anchored positions (they move with
// their anchors), and components that listen (IRectTransformDimensionsListener) on every rectangle
// whose size changed are told, once the whole change is in place.
#include "engine/Transform.h"

#include <array>

namespace engine {

// A component that wants to know when its object's rectangle changes size.
class IRectTransformDimensionsListener {
public:
    virtual ~IRectTransformDimensionsListener() = default;
    virtual void OnRectTransformDimensionsChange() = 0;
};

// Properties of a rectangle that a layout component drives (sets every time it lays out).
enum class DrivenTransformProperties : int {
    None = 0,
    AnchoredPositionX = 2, AnchoredPositionY = 4, AnchoredPosition = 6,
    AnchorMinX = 8, AnchorMinY = 16, AnchorMaxX = 32, AnchorMaxY = 64, Anchors = 120,
    SizeDeltaX = 128, SizeDeltaY = 256, SizeDelta = 384,
    PivotX = 512, PivotY = 1024, Pivot = 1536,
    Rotation = 2048,
    ScaleX = 4096, ScaleY = 8192, ScaleZ = 16384, Scale = 28672,
};
constexpr DrivenTransformProperties operator|(DrivenTransformProperties a, DrivenTransformProperties b) {
    return DrivenTransformProperties(int(a) | int(b));
}

class RectTransform final : public Transform {
public:
    Vector2 anchorMin() const { return _anchorMin; }
    Vector2 anchorMax() const { return _anchorMax; }
    Vector2 pivot() const { return _pivot; }
    Vector2 sizeDelta() const { return _sizeDelta; }
    // Changing anchors or pivot keeps the anchored position.
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetPivot(Vector2 v);
    void SetSizeDelta(Vector2 v);

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in local space: its size from the parent's size, the anchors and the size delta,
    // placed so that the pivot is at the local origin.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The rectangle's corners in local / world space: bottom left, top left, top right, bottom right.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

    // Which component drives which of this rectangle's properties (DrivenRectTransformTracker); none by
    // default.
    Object* drivenByObject() const { return _drivenBy.Get(); }
    DrivenTransformProperties drivenProperties() const { return _driven; }
    void SetDriven(Object* driver, DrivenTransformProperties properties) {
        _drivenBy = driver;
        _driven = properties;
    }

private:
    friend class ObjectRegistry;
    friend class LayoutRebuilder;
    RectTransform() = default;
    // Runs a change of this rectangle; children keep their anchored positions and listeners of every
    // rectangle whose size changed are told.
    template <class F>
    void ChangeRect(F&& change);
    // Where the anchors put the pivot in the parent's local space.
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Ref<Object> _drivenBy;
    DrivenTransformProperties _driven = DrivenTransformProperties::None;
    // Rebuild requests made for this rectangle (LayoutRebuilder's count goes with the rectangle).
    int _layoutRequests = 0;
};

} // namespace engine
