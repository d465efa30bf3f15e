/*
 * Ties an overlay to the board through its stored index and pos. Taps and destruction starts go to
 * the board's item at pos, and DestroyItemStart hits the overlay itself only when that cell is
 * empty. DestroyObstacle and OnDisable both release the cell, so the release must bear being run
 * twice for one overlay.
 */
#include "game/Scripts/Gameplay/Items/OverlapItem.h"

#include "engine/Console.h"
#include "engine/Transform.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::Items {

Item* OverlapItem::ItemUnder() const {
    auto* field = LevelHandle::Field::Instance();
    return field ? field->GetItem(pos) : nullptr;
}

void OverlapItem::FreeCell() {
    auto* field = LevelHandle::Field::Instance();
    if (!field || index < 0 || static_cast<size_t>(index) >= field->overlapItems.size()) return;
    auto& slot = field->overlapItems[static_cast<size_t>(index)];
    // Cleared only while the entry still names this overlay, so a repeated call leaves a newer
    // overlay in the same cell alone.
    if (slot.Get() == this) slot.Reset();
    // A pooled overlay handed out again must not still answer for its old cell.
    if (Square* square = field->GetSquare(pos); square && square->overlapItem.Get() == this)
        square->overlapItem.Reset();
}

void OverlapItem::OnDisable() {
    Item::OnDisable();
    FreeCell();
}

void OverlapItem::ActivateItem() {
    if (Item* under = ItemUnder()) under->ActivateItem();
}

void OverlapItem::DestroyItemStart(bool, float, bool, std::string, bool) {
    if (Item* under = ItemUnder())
        under->DestroyItemStart();
    else
        DestroyObstacle(this);
}

void OverlapItem::DestroyObstacle(Item* itemDestroyed) {
    if (_takingHit) return;
    _takingHit = true;
    // Turns false if the sprite event or the hit rule destroys this object; no member may be
    // touched after that.
    engine::Ref<OverlapItem> self(this);
    if (auto* levelManager = LevelManager::Instance(); levelManager && !sr.empty() && sr.front())
        levelManager->DestroySpriteEvent(sr.front()->sprite(), transform()->position(), this);
    if (!self) return;
    FreeCell();
    // Freeing the cell leaves pos unchanged, so the covered item can still be found here.
    if (Item* under = ItemUnder()) under->touchable = true;
    if (itemDestroyed && itemDestroyed->name() == kToy)
        engine::Console::Log("Is toy not destroy");
    else
        Item::DestroyObstacle(itemDestroyed);
    if (!self) return;
    _takingHit = false;
    if (gameObject()->activeSelf()) PutBackIntoPool();
}

} // namespace Tessary::Scripts::Items
