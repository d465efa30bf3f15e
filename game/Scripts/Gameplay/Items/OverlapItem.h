#pragma once
// An overlay: an item drawn over a cell, kept in the board's overlay table at the cell's index (glass,
// toys). Taps are handed to the covered item; a hit reports the overlay's sprite to the targets, frees
// its cell and sends it back to the pool.
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class OverlapItem : public Item {
public:
    // The hitting item whose hits never run the overlay's own hit rule.
    static constexpr const char* kToy = "Toy";

    // Not read: the covered item is always the board's item at the overlay's index.
    engine::Ref<Item> itemUnder;
    // Holds the item below in place and stops falls.
    bool fixedItem = false;
    // Whether the covered item takes taps.
    bool canBeTouch = true;
    // The overlay goes when the covered item goes.
    bool destroyWithItem = false;

    // The board's item at the overlay's index.
    Item* ItemUnder() const;

    // Frees its cell in the board's overlay table (however it left the board).
    void OnDisable() override;
    // Handed to the covered item.
    void ActivateItem() override;
    // With no covered item the overlay takes a hit itself; else the covered item's destruction starts
    // (which decides whether the overlay goes too).
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false, std::string effectName = {},
                          bool destroyAround = false) override;
    // Reports its first sprite, frees its cell, makes the covered item touchable, runs the item's hit rule
    // (not for a hit from a "Toy") and goes back to the pool.
    void DestroyObstacle(Item* itemDestroyed) override;
    // A hit passed on by the snail it covers.
    void DestroyItemOnSnail(Item* item) { DestroyObstacle(item); }

private:
    void FreeCell();
    // A hit is being taken: the hit rule of an overlay over an empty cell comes back to it.
    bool _takingHit = false;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::OverlapItem, "Tessary.Scripts.Items.OverlapItem")
