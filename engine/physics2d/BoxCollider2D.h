#pragma once
// A box in the object's local plane (centre offset, size), carried by the transform: moved, turned about
// the view axis and scaled with its object.
#include "engine/physics2d/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    Vector2 size() const { return _size; }
    void SetSize(Vector2 size) {
        _size = size;
        ShapeChanged();
    }

    bool OverlapPoint(Vector2 point) const override;
    bool IntersectSegment(Vector2 a, Vector2 b, float& fraction, Vector2& normal) const override;
    Rect bounds() const override;
    // Its corners' world box, grown by the queries' tolerances, while every level of its transform turns
    // about the view axis only (a box tilted out of the view plane meets the plane in no bounded shape).
    bool QueryBox(float (&box)[4]) const override;

private:
    bool Degenerate() const;
    Vector2 _size{1, 1};
};

} // namespace engine
