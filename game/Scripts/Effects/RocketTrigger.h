#pragma once
// One moving rocket head. Between StartTrigger and Finish it tests, every frame, the whole way it has
// travelled since lastPosition (a line cast against the item colliders of itemLayerMask) and destroys
// the items it crosses, each cell once per start (the hit map). A head of a rocket effect object (its
// parent) blocks the columns it clears while it runs vertically and turns the rockets it hits across its
// line; a booster's head (no parent) clears each item's once-per-move mark so it hits items already hit
// in this move.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/physics2d/LayerMask.h"
#include "runtime/TypeName.h"

#include <vector>

namespace engine {
class BoxCollider2D;
class Collider2D;
} // namespace engine

namespace Tessary::Scripts::Items {
class Item;
}

namespace Tessary::Scripts::Effects {

class BonusRocketEffectData;

class RocketTrigger : public engine::Component {
public:
    // A column head has a non-zero y, a row head a non-zero x.
    engine::Vector2 dir;
    int wide = 0;
    engine::Vector2Int startPos;
    // Sweeping.
    bool start = false;
    // The cells already hit, [x][y], board width × height; made fresh at every start.
    std::vector<std::vector<bool>> items;
    // The head's collider, looked up once.
    engine::Ref<engine::BoxCollider2D> box;
    // Becomes dir.y ≠ 0 when the head is created, unless it is already set.
    bool isVertical = false;
    bool isBooster = false;
    // The owning effect object; none for a booster's head.
    engine::Ref<BonusRocketEffectData> thisBonusParent;
    int itemLayerMask = engine::LayerMask::DefaultRaycastLayers;
    // Where the tested segment starts.
    engine::Vector2 lastPosition;

    void Awake() override;
    // While sweeping: the line cast from lastPosition to here, each hit with an Item among its parents
    // handed to CheckItem. lastPosition stays, so each frame tests the whole way since the start (or the
    // last UpdateRocketLastPosition); the hit map keeps a cell from being hit twice.
    void Update() override;

    // Links the parent (may be null), makes a fresh hit map of the board's size, lastPosition = here,
    // sweeping on, the collider enabled.
    void StartTrigger(BonusRocketEffectData* parent);
    // Logs "RocketTrigger: rocket finished", sweeping off, the collider disabled.
    void Finish();
    // Whether 2D queries report colliders that contain their start point (a setting of all queries).
    void SetStartInCollider(bool startInCollider);
    // The hit of one collider: skipped unless sweeping, when its item is gone, under an overlay over a
    // "Toy", not explodable or in a cell already hit; else the cell is marked and the item destroyed.
    void CheckItem(engine::Collider2D* other);

    // Whether line n (a column for a vertical head, a row otherwise) lies within `wide` of startPos.
    bool IsValidItem(int n, engine::Vector2Int startPos) const;
    // The hit map's entry at the item's cell (false outside the map).
    bool IsItemCollided(const Items::Item* item) const;

private:
    bool Marked(engine::Vector2Int cell) const;
};

} // namespace Tessary::Scripts::Effects

RT_TYPE_NAME(Tessary::Scripts::Effects::RocketTrigger, "Tessary.Scripts.Effects.RocketTrigger")
