#pragma once
// The transform of a UI object: a rectangle placed against its parent's rectangle by anchors (fractions
// of the parent's size), a pivot (a fraction of its own size), a size delta and an anchored position
// (the pivot's offset from the anchors' reference point). The local position follows the anchored
// position; a parent without a rectangle counts as a zero-sized rectangle at its origin.
#include "engine/Transform.h"

namespace engine {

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
    void SetSizeDelta(Vector2 v) { _sizeDelta = v; }

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);

    // The rectangle in local space: its size from the parent's size, the anchors and the size delta,
    // placed so that the pivot is at the local origin.
    Rect rect() const;
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

private:
    friend class Engine;
    RectTransform() = default;
    // Where the anchors put the pivot in the parent's local space.
    Vector2 AnchorReference() const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

} // namespace engine
