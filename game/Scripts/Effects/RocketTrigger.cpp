/*
 * Sweeps a rocket head over the board and destroys the items it crosses. StartTrigger must come
 * first: it sizes the hit map, sets the cast's start and turns sweeping on, and Finish turns it
 * off. Hits arrive at CheckItem from Update or from an outside caller, and both share the hit map,
 * so a cell found twice is acted on once. The parent link decides how an item is destroyed.
 */
#include "game/Scripts/Effects/RocketTrigger.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/Scripts/Effects/BonusRocketEffectData.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"

#include <cstdlib>

namespace Tessary::Scripts::Effects {

namespace {
engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }
} // namespace

void RocketTrigger::Awake() {
    box = GetComponent<engine::BoxCollider2D>();
    // Needs dir to be set before Awake: (0, 1) gives a vertical head, (1, 0) a horizontal one. A
    // later change of dir doesn't alter isVertical.
    if (!isVertical) isVertical = dir.y != 0;
}

void RocketTrigger::Update() {
    // Not sweeping, every hit would be skipped: the cast is not made.
    if (!start) return;
    const auto hits = engine::Physics2D::LinecastAll(lastPosition, Flat(transform()->position()), itemLayerMask);
    for (const auto& hit : hits) {
        engine::Collider2D* collider = hit.collider.Get();
        if (collider && collider->GetComponentInParent<Items::Item>()) CheckItem(collider);
        if (!start) return; // a destruction may have finished this head
    }
}

void RocketTrigger::StartTrigger(BonusRocketEffectData* parent) {
    thisBonusParent = engine::Ref<BonusRocketEffectData>(parent);
    const auto* field = LevelHandle::Field::Instance();
    const engine::Vector2Int size = field ? field->size : engine::Vector2Int{};
    // A 9 × 8 board gives 9 columns of 8 false entries. With no field the size is 0 × 0, the map
    // stays empty and CheckItem turns every cell away. The max keeps a negative size from becoming
    // a huge unsigned one.
    items.assign(static_cast<size_t>(std::max(size.x, 0)), std::vector<bool>(static_cast<size_t>(std::max(size.y, 0)), false));
    lastPosition = Flat(transform()->position());
    start = true;
    if (box) box->SetEnabled(true);
}

void RocketTrigger::Finish() {
    engine::Console::Log("RocketTrigger: rocket finished");
    start = false;
    if (box) box->SetEnabled(false);
}

void RocketTrigger::SetStartInCollider(bool startInCollider) {
    engine::Physics2D::SetQueriesStartInColliders(startInCollider);
}

bool RocketTrigger::Marked(engine::Vector2Int cell) const {
    if (cell.x < 0 || cell.y < 0 || static_cast<size_t>(cell.x) >= items.size()) return false;
    const auto& column = items[static_cast<size_t>(cell.x)];
    return static_cast<size_t>(cell.y) < column.size() && column[static_cast<size_t>(cell.y)];
}

bool RocketTrigger::IsItemCollided(const Items::Item* item) const { return item && Marked(item->pos); }

bool RocketTrigger::IsValidItem(int n, engine::Vector2Int from) const {
    // For a vertical head with wide = 1 and from.x = 4, columns 3, 4 and 5 pass; with wide = 0
    // only column 4 does.
    return std::abs(n - (isVertical ? from.x : from.y)) <= wide;
}

void RocketTrigger::CheckItem(engine::Collider2D* other) {
    if (!start || !other) return;
    Items::Item* item = other->GetComponentInParent<Items::Item>();
    if (!item || !item->gameObject()->activeInHierarchy()) return;
    if (Items::OverlapItem* overlay = item->overlapItem())
        if (Items::Item* under = overlay->ItemUnder(); under && under->name() == "Toy") return;
    const engine::Vector2Int cell = item->pos;
    if (!item->explodable || Marked(cell)) return;
    // Marked also answers false for cells outside the map, so the bounds need their own test
    // before the write below.
    if (cell.x < 0 || cell.y < 0 || static_cast<size_t>(cell.x) >= items.size() ||
        static_cast<size_t>(cell.y) >= items[static_cast<size_t>(cell.x)].size())
        return; // not a cell of the board this head started on
    // Marked before the destruction starts, so that if destroying the item leads back here for the
    // same cell, the call ends at the Marked test.
    items[static_cast<size_t>(cell.x)][static_cast<size_t>(cell.y)] = true;

    BonusRocketEffectData* parent = thisBonusParent.Get();
    if (!parent) {
        // A booster's head: the item's once-per-move mark must not stop it.
        item->latestMoveCounter = 0;
        item->DestroyItemStart();
        return;
    }
    // Stores this head's object as the column's blocker; the extra size test guards the index,
    // since blockColumn is a separate container from the board.
    if (isVertical)
        if (auto* field = LevelHandle::Field::Instance(); field && field->IsInsideField(cell) &&
                                                           static_cast<size_t>(cell.x) < field->blockColumn.size())
            field->blockColumn[static_cast<size_t>(cell.x)] = engine::Ref<engine::GameObject>(gameObject());
    // Must happen before DestroyItemStart, so the rocket already has its new direction when its
    // destruction begins.
    if (auto* rocket = dynamic_cast<Items::Rocket*>(item)) {
        // Across the head's line: a vertical head leaves a horizontal rocket, a horizontal one a vertical.
        const bool horizontal = rocket->IsHorrizontal();
        if (isVertical && !horizontal) rocket->SetHorizontal(true);
        if (!isVertical && horizontal) rocket->SetHorizontal(false);
    }
    item->DestroyItemStart(false, parent->delayToDestroy);
}

} // namespace Tessary::Scripts::Effects
