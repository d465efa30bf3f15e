#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"

namespace Tessary::Scripts::Items {

void BonusItem::OnEnable() {
    doubleBonus = false;
    activated = false;
    Item::OnEnable();
}

void BonusItem::ActivateBonus(bool, std::function<void()> callback) {
    activated = true;
    if (callback) callback();
}

} // namespace Tessary::Scripts::Items
