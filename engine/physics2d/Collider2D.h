#pragma once
// The base of 2D colliders. An enabled collider on an active object takes part in the 2D queries
// (Physics2D); its object's layer decides which masks see it.
#include "engine/Component.h"
#include "engine/Math.h"

#include <cstdint>

namespace engine {

class Collider2D : public Component {
public:
    Vector2 offset() const { return _offset; }
    void SetOffset(Vector2 offset) {
        _offset = offset;
        ShapeChanged();
    }
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool trigger) { _isTrigger = trigger; }

    // Whether the world point lies inside (or on the edge of) the collider.
    virtual bool OverlapPoint(Vector2 point) const = 0;
    // The first crossing of the segment from a to b with the collider: the fraction of the way (0 when a
    // lies inside) and the world normal there. False when the segment misses.
    virtual bool IntersectSegment(Vector2 a, Vector2 b, float& fraction, Vector2& normal) const = 0;
    // The world axis-aligned box around the collider.
    virtual Rect bounds() const = 0;
    // A world box (min x, min y, max x, max y) outside which no query meets the collider, tolerances
    // included; false where the collider cannot give one.
    virtual bool QueryBox(float (&box)[4]) const {
        (void)box;
        return false;
    }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Its own shape changed: the query box kept for it no longer holds.
    void ShapeChanged() { _queryBoxAt = kNoQueryBox; }
    Vector2 _offset;

private:
    friend class Physics2D;
    static constexpr std::uint64_t kNoQueryBox = ~std::uint64_t{0};
    bool _isTrigger = false;
    // The queries keep QueryBox's answer while the transforms' change count stays the one it was got at.
    mutable std::uint64_t _queryBoxAt = kNoQueryBox;
    mutable bool _hasQueryBox = false;
    mutable float _queryBox[4] = {0, 0, 0, 0};
};

} // namespace engine
