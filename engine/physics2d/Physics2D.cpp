/*
 * Answers line, ray and point queries by walking the registered colliders. They enter and leave
 * the registry through OnEnable and OnDisable, and Eligible drops those that the settings or the
 * layer mask exclude. A ray is turned into a line cast; a line cast first compares boxes, then
 * runs the collider's own crossing test on what is left and sorts the hits by fraction. The
 * single-result forms take the front of the full list, so they do the full query's work.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/EnabledList.h"
#include "engine/GameObject.h"
#include "engine/RunStatic.h"
#include "engine/Transform.h"
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct State {
    EnabledList<Collider2D> colliders;
    bool startInColliders = true;
    bool hitTriggers = true;
};
// One per run.
RunStatic<State> g_state;
State& S() { return *g_state; }

bool Eligible(const Collider2D* c, int layerMask) {
    if (!c || !c->isActiveAndEnabled()) return false;
    if (c->isTrigger() && !S().hitTriggers) return false;
    return LayerMask(layerMask).Contains(c->gameObject()->layer());
}
} // namespace

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

void Collider2D::OnEnable() { Physics2D::Register(this); }
void Collider2D::OnDisable() { Physics2D::Unregister(this); }

bool Physics2D::queriesStartInColliders() { return S().startInColliders; }
void Physics2D::SetQueriesStartInColliders(bool value) { S().startInColliders = value; }
bool Physics2D::queriesHitTriggers() { return S().hitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool value) { S().hitTriggers = value; }

void Physics2D::Register(Collider2D* collider) { S().colliders.Add(collider); }
void Physics2D::Unregister(Collider2D* collider) { S().colliders.Remove(collider); }
std::vector<Collider2D*> Physics2D::ActiveColliders() { return S().colliders.Active(); }

// Whether the box kept for the collider (worked out again once any transform or its own shape has
// changed) shows the segment's box apart from it; a collider without one is never passed over.
bool Physics2D::SegmentMisses(const Collider2D* c, const float (&segment)[4], std::uint64_t changes) {
    // The stamp is set even when QueryBox gives no box, so a refusal is kept too. ShapeChanged
    // clears the stamp, which makes the next cast ask again.
    if (c->_queryBoxAt != changes) {
        c->_hasQueryBox = c->QueryBox(c->_queryBox);
        c->_queryBoxAt = changes;
    }
    if (!c->_hasQueryBox) return false;
    const float* box = c->_queryBox;
    // The comparisons are strict, so boxes that merely touch go on to the exact test.
    return segment[2] < box[0] || segment[0] > box[2] || segment[3] < box[1] || segment[1] > box[3];
}

std::vector<RaycastHit2D> Physics2D::LinecastAll(Vector2 start, Vector2 end, int layerMask) {
    std::vector<RaycastHit2D> hits;
    float length = (end - start).magnitude();
    // The segment's box, grown by the slack the crossing test allows along it.
    const float slack = 1e-6f * length;
    const float segment[4] = {std::min(start.x, end.x) - slack, std::min(start.y, end.y) - slack,
                              std::max(start.x, end.x) + slack, std::max(start.y, end.y) + slack};
    const std::uint64_t changes = Transform::changeCount();
    for (Collider2D* c : ActiveColliders()) {
        if (!Eligible(c, layerMask)) continue;
        if (SegmentMisses(c, segment, changes)) continue;
        float fraction = 0;
        Vector2 normal;
        // A segment of no length has no direction to cross a face with, so it becomes a point test
        // and its fraction stays 0.
        bool hit = length > 0 ? c->IntersectSegment(start, end, fraction, normal) : c->OverlapPoint(start);
        if (!hit) continue;
        // Fraction 0 alone does not prove a start inside, so the point test confirms it. With the
        // setting off, a zero-length cast therefore reports nothing.
        if (fraction <= 0 && !S().startInColliders && c->OverlapPoint(start)) continue;
        RaycastHit2D h;
        h.collider = c;
        h.fraction = std::max(0.0f, fraction);
        h.distance = length * h.fraction;
        h.point = start + (end - start) * h.fraction;
        h.normal = normal;
        hits.push_back(h);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return hits;
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, int layerMask) {
    auto hits = LinecastAll(start, end, layerMask);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask) {
    float m = direction.magnitude();
    // Written as negated comparisons so that NaN is turned away along with a zero direction and a
    // negative distance.
    if (!(m > 0) || !(distance >= 0)) return {};
    // An infinite distance would give an end point of infinities or NaN, so a long finite ray
    // stands in for it.
    if (std::isinf(distance)) distance = 1e6f;
    // Dividing by m makes the direction's length irrelevant: (3, 4) with distance 10 ends at
    // origin + (6, 8).
    auto hits = LinecastAll(origin, origin + direction * (distance / m), layerMask);
    return hits;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    std::vector<Collider2D*> result;
    for (Collider2D* c : ActiveColliders())
        if (Eligible(c, layerMask) && c->OverlapPoint(point)) result.push_back(c);
    return result;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

} // namespace engine
