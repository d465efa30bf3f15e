#pragma once
// The pool's settings (asset "Settings/PoolSettings"): the templates to pool and how many copies of
// each to make when the pool starts.
#include "engine/Prefab.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::Pool {

struct ObjectPoolItem {
    // The template (by its resource path, e.g. "Blocks/Item").
    engine::Prefab objectToPool;
    // The holder object the copies live under.
    std::string poolName;
    int amountToPool = 0;
    // More copies may be made when every copy is in use.
    bool shouldExpand = false;
    bool inEditor = false;
};

class PoolerScriptable : public engine::ScriptableObject {
public:
    static constexpr const char* kPath = "Settings/PoolSettings";

    std::vector<ObjectPoolItem> itemsToPool;

    // Raises FormatException for an entry without a template or with a negative amount.
    void Deserialize(const nlohmann::json& data) override;
};

} // namespace Tessary::Scripts::Pool

RT_TYPE_NAME(Tessary::Scripts::Pool::PoolerScriptable, "Tessary.Scripts.Pool.PoolerScriptable")
