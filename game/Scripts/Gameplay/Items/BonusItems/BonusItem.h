#pragma once
// The power-up blocks (rocket, bomb, pinwheel). Here only what every item and the board read of them:
// the kind, and whether the bonus has fired (a bonus that has not fired is not removed by a
// destruction, it fires instead), and the firing's entry (its effects come with the bonus kinds).
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Tessary::Scripts::Items {

enum class BonusItemTypes : int { Rocket = 0, Bomb = 1, Pinwheel = 2, None = 3 };

class BonusItem : public Item {
public:
    BonusItemTypes type = BonusItemTypes::None;
    bool doubleBonus = false;
    // This bonus has fired or is firing.
    bool activated = false;

    void OnEnable() override;

    // Fires the bonus (byTouch: the player tapped it); callback runs when the firing is over. Here the
    // bonus is marked fired and reports completion at once.
    virtual void ActivateBonus(bool byTouch, std::function<void()> callback);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::BonusItem, "Tessary.Scripts.Items.BonusItem")
