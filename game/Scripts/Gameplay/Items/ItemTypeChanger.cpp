/*
 * Replaces a block in its own cell. What the replacement needs is copied first, then the block is
 * cleared away, and only then does the board create the new item in the vacated cell.
 */
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"

#include "engine/GameObject.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"

namespace Tessary::Scripts::Items {

void ItemTypeChanger::Awake() { item = gameObject()->GetComponent<Item>(); }

Item* ItemTypeChanger::SetType(const std::string& name, bool hideInstantly) {
    auto* field = LevelHandle::Field::Instance();
    if (!item || !field) return nullptr;
    // Copied while the block still stands on the board; the creation below needs them after it has
    // gone.
    const int color = item->Color();
    const int index = item->index;
    const engine::Vector2Int pos = item->pos;
    if (name != kJellyItem) item->DestroyObstaclesAround();
    if (hideInstantly) item->PutBackIntoPool();
    else item->DestroyItemStart(true, 0, true, "", false);
    Item* created = field->CreateItem(name, index, pos);
    if (auto* bonus = created ? created->GetComponent<BonusItem>() : nullptr;
        bonus && bonus->type == BonusItemTypes::Pinwheel)
        bonus->SetColor(color);
    return created;
}

} // namespace Tessary::Scripts::Items
