#pragma once
// The base of 2D colliders. An enabled collider on an active object takes part in the 2D queries
// (Physics2D); its object's layer decides which masks see it.
#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Collider2D : public Component {
public:
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset) { _offset = offset; }
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }

    // Whether the world point lies inside (or on the edge of) the collider.
    virtual bool OverlapPoint(Vector2 point) const = 0;
    // The first crossing of the segment from a to b with the collider: the fraction of the way (0 when a
    // lies inside) and the world normal there. False when the segment misses.
    virtual bool IntersectSegment(Vector2 a, Vector2 b, float& fraction, Vector2& normal) const = 0;
    // The world axis-aligned box around the collider.
    virtual Rect bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    Vector2 _offset;

private:
    bool _isTrigger = false;
};

} // namespace engine
