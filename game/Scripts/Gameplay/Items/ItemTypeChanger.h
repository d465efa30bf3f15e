#pragma once
// Turns a plain block into another item in its cell (a bonus for the end-of-level cascade and the
// pre-level boosters). Sits on every plain block; a block without one cannot change type.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts::Items {

class Item;

class ItemTypeChanger : public engine::Component {
public:
    // The pool's template names of the bonus items.
    static constexpr const char* kRocket = "Rocket";
    static constexpr const char* kBomb = "Bomb";
    static constexpr const char* kPinwheel = "Pinwheel";
    // The pool's template names of the other items a block can become.
    static constexpr const char* kIngredient = "Ingredient";
    static constexpr const char* kIngredientBig = "IngredientBig";
    static constexpr const char* kBallItem = "BallItem";
    static constexpr const char* kJellyItem = "JellySpreading";

    // Its own item, found when created.
    Item* item = nullptr;

    void Awake() override;

    Item* SetRocket(bool hideInstantly) { return SetType(kRocket, hideInstantly); }
    Item* SetBomb(bool hideInstantly) { return SetType(kBomb, hideInstantly); }
    Item* SetPinwheel(bool hideInstantly) { return SetType(kPinwheel, hideInstantly); }
    Item* SetIngredient(bool hideInstantly = false) { return SetType(kIngredient, hideInstantly); }
    Item* SetIngredientBig(bool hideInstantly = false) { return SetType(kIngredientBig, hideInstantly); }
    Item* SetBallItem(bool hideInstantly = false) { return SetType(kBallItem, hideInstantly); }
    // The jelly spreads over the block: the obstacles around are not hit.
    Item* SetJellyItem(bool hideInstantly = false) { return SetType(kJellyItem, hideInstantly); }
    // Hits the obstacles around the block (not for the jelly), takes the block away (at once to the pool
    // with hideInstantly, else by a destruction without score or effect) and creates the item of that
    // template name in its cell; a new pinwheel takes the block's colour. The new item, or null when the
    // board or the pool has none.
    Item* SetType(const std::string& name, bool hideInstantly);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::ItemTypeChanger, "Tessary.Scripts.Items.ItemTypeChanger")
