/*
 * Turns the pool settings' JSON list into pool items, checking each one as it is read. The list is
 * built aside and replaces itemsToPool at the end, so a failing entry leaves the old items in
 * place.
 */
#include "game/Scripts/Gameplay/Pool/PoolerScriptable.h"

#include "game/Scripts/Utils/JsonRead.h"

namespace Tessary::Scripts::Pool {

void PoolerScriptable::Deserialize(const nlohmann::json& data) {
    Utils::JsonRead read(data, "PoolerScriptable");
    std::vector<ObjectPoolItem> entries;
    for (const auto& value : read.Array("itemsToPool")) {
        // entries.size() is the index of the entry being read, so an error in the first one names
        // entry 0.
        Utils::JsonRead entry(value, "PoolerScriptable entry " + std::to_string(entries.size()));
        ObjectPoolItem item;
        entry.Template("objectToPool", item.objectToPool);
        if (!item.objectToPool) entry.Fail("objectToPool", "a template's resource path");
        entry.String("poolName", item.poolName);
        entry.Int("amountToPool", item.amountToPool);
        if (item.amountToPool < 0) entry.Fail("amountToPool", "0 or more");
        entry.Bool("shouldExpand", item.shouldExpand);
        entry.Bool("inEditor", item.inEditor);
        entries.push_back(std::move(item));
    }
    itemsToPool = std::move(entries);
}

} // namespace Tessary::Scripts::Pool
