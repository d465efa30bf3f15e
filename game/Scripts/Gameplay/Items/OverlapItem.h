#pragma once
// An overlay: an item drawn over a cell, kept in the board's overlay table at the cell's index. Here
// what the board and the items read of it; how each overlay takes hits comes with the obstacles.
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class OverlapItem : public Item {
public:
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
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::OverlapItem, "Tessary.Scripts.Items.OverlapItem")
