#pragma once
// The scene's object pool: board objects, effects and score pops are taken from it by template name
// and switched off to return. When it is switched on it reads "Settings/PoolSettings", adds one entry
// for every template with a pool component under the resource folders "Blocks" and "Prefabs", and makes
// the copies each entry still lacks (copies made earlier count), under holder objects below a root
// object named rootPoolName.
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "game/Scripts/Gameplay/Pool/PoolBehaviour.h"
#include "game/Scripts/Gameplay/Pool/PoolerScriptable.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::Pool {

class ObjectPooler : public engine::Component {
public:
    // The pool that was switched on last; null when none lives.
    static ObjectPooler* Instance();

    std::string rootPoolName = "Pooled Objects";
    std::vector<engine::Ref<PoolBehaviour>> pooledObjects;
    std::vector<ObjectPoolItem> itemsToPool;
    engine::Ref<PoolerScriptable> PoolSettings;
    std::vector<engine::Ref<engine::GameObject>> parentObjects;

    void OnEnable() override;

    // The first pooled copy named `name` that is switched off (any copy with canBeActive) and may be
    // handed out (no item, or an item that canBePooled); without one a new copy of the first entry of
    // that template that shouldExpand; null when none. Switched on when active. activatedBy names the
    // caller for nothing but debugging.
    engine::GameObject* GetPooledObject(const std::string& name, const engine::Object* activatedBy = nullptr,
                                        bool active = true, bool canBeActive = false);
    void PutBack(engine::GameObject* object);
    // Switch off / destroy every pooled copy named `name`.
    void HideObjects(const std::string& name);
    void DestroyObjects(const std::string& name);

    // A template's name: the last part of its resource path ("Blocks/Item" → "Item").
    static std::string TemplateName(const engine::Prefab& prefab);

private:
    engine::GameObject* CreateCopy(const ObjectPoolItem& entry);
    engine::Transform* Holder(const std::string& poolName, const std::string& itemName);
    void DropDead();

    engine::Ref<engine::GameObject> _root;
};

} // namespace Tessary::Scripts::Pool

RT_TYPE_NAME(Tessary::Scripts::Pool::ObjectPooler, "Tessary.Scripts.Pool.ObjectPooler")
