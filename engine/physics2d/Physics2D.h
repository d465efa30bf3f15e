#pragma once
// 2D queries against the enabled colliders of active objects, filtered by a layer mask (the collider
// object's layer). Hits come nearest first; colliders met at the same fraction keep the order in which
// they were enabled.
//
// queriesStartInColliders (default true): whether a query that starts inside a collider reports it (at
// fraction 0). queriesHitTriggers (default true): whether trigger colliders are reported. Both are reset
// at every boot.
#include "engine/physics2d/LayerMask.h"
#include "engine/physics2d/RaycastHit2D.h"

#include <cstdint>
#include <vector>

namespace engine {

class Collider2D;

class Physics2D {
public:
    static bool queriesStartInColliders();
    static void SetQueriesStartInColliders(bool value);
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    static std::vector<RaycastHit2D> LinecastAll(Vector2 start, Vector2 end, int layerMask = LayerMask::DefaultRaycastLayers);
    // The nearest hit, or an empty hit.
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, int layerMask = LayerMask::DefaultRaycastLayers);
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance,
                                                int layerMask = LayerMask::DefaultRaycastLayers);
    // The colliders that contain the point, in the order they were enabled.
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = LayerMask::DefaultRaycastLayers);
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = LayerMask::DefaultRaycastLayers);

    // The colliders taking part, in the order they were enabled (engine-internal registry).
    static std::vector<Collider2D*> ActiveColliders();
    static void Register(Collider2D* collider);
    static void Unregister(Collider2D* collider);

private:
    // segment: min x, min y, max x, max y.
    static bool SegmentMisses(const Collider2D* c, const float (&segment)[4], std::uint64_t changes);
};

} // namespace engine
