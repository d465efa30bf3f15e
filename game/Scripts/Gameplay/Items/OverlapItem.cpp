#include "game/Scripts/Gameplay/Items/OverlapItem.h"

#include "game/Scripts/Gameplay/LevelHandle/Field.h"

namespace Tessary::Scripts::Items {

Item* OverlapItem::ItemUnder() const {
    auto* field = LevelHandle::Field::Instance();
    return field ? field->GetItem(pos) : nullptr;
}

} // namespace Tessary::Scripts::Items
