#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"

namespace Tessary::Scripts::Items {

void BonusItem::OnEnable() {
    doubleBonus = false;
    activated = false;
    Item::OnEnable();
}

} // namespace Tessary::Scripts::Items
