/*
 * Keeps copies of templates ready and hands them out by name. OnEnable gathers entries from the
 * settings and from templates that carry a pool component, then tops each one up through
 * CreateCopy, which records every copy in pooledObjects. GetPooledObject searches that list first
 * and makes a new copy only where an entry may expand. A copy's own active flag marks it as taken,
 * so PutBack only has to switch it off. Copies can be destroyed elsewhere, so DropDead runs before
 * the list is searched.
 */
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"

#include "engine/SceneManager.h"

#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/RunStatic.h"
#include "game/Scripts/Gameplay/Items/Item.h"

#include <algorithm>

namespace Tessary::Scripts::Pool {

namespace {
// The run's pool.
engine::RunStatic<engine::Ref<ObjectPooler>> current;
engine::Ref<ObjectPooler>& Current() { return *current; }
} // namespace

ObjectPooler* ObjectPooler::Instance() { return Current().Get(); }

// This name is the lookup key, so templates pooled separately must differ in their last part:
// "Blocks/Item" and "Prefabs/Item" would share the copies named "Item".
std::string ObjectPooler::TemplateName(const engine::Prefab& prefab) {
    const std::string& path = prefab.name();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ObjectPooler::OnEnable() {
    PoolSettings = engine::Resources::Load<PoolerScriptable>(PoolerScriptable::kPath);
    if (!PoolSettings)
        engine::Console::LogError(std::string("ObjectPooler: the pool settings ") + PoolerScriptable::kPath +
                                  " were not found; only templates with a pool component are pooled.");
    // Assigned afresh, so switching the pool on again does not pile up the template entries
    // appended below.
    itemsToPool = PoolSettings ? PoolSettings->itemsToPool : std::vector<ObjectPoolItem>{};

    // A template's pool component is read from a copy built under a switched-off holder, so that
    // nothing of it wakes.
    auto* probe = engine::GameObject::Create("ObjectPooler.Probe");
    probe->SetActive(false);
    for (const char* folder : {"Blocks", "Prefabs"}) {
        for (const auto& prefab : engine::Resources::LoadAllTemplates(folder)) {
            engine::GameObject* copy = engine::Object::Instantiate(prefab, probe->transform());
            if (!copy) continue;
            if (auto* marker = copy->GetComponent<PoolBehaviour>()) {
                ObjectPoolItem entry;
                entry.objectToPool = prefab;
                entry.poolName = marker->poolName;
                entry.amountToPool = marker->amountToPool;
                entry.shouldExpand = marker->shouldExpand;
                itemsToPool.push_back(std::move(entry));
            }
        }
    }
    // Destroyed at once, so that no probe copy is left when the pooled copies are made.
    engine::Object::DestroyImmediate(probe);

    // Set before the copies are made, so a component that wakes inside one already finds this
    // pool.
    Current() = this;
    DropDead();
    for (const auto& entry : itemsToPool) {
        if (!engine::Prefab::IsRegistered(entry.objectToPool.name())) {
            engine::Console::LogError("ObjectPooler: the template " + entry.objectToPool.name() + " does not exist.");
            continue;
        }
        const std::string name = TemplateName(entry.objectToPool);
        // Counts copies in use as well as free ones. With amountToPool 3 and two survivors, one
        // copy is made. Entries for the same template do not add up: amounts of 3 and 1 give 3
        // copies.
        int existing = static_cast<int>(std::count_if(pooledObjects.begin(), pooledObjects.end(),
                                                      [&](const auto& pooled) { return pooled->itemName == name; }));
        for (int i = existing; i < entry.amountToPool; ++i)
            if (!CreateCopy(entry)) break;
    }
}

// A copy with a pending destroy request still exists for a while; dropping it here keeps it from
// being handed out and then vanishing.
void ObjectPooler::DropDead() {
    std::erase_if(pooledObjects, [](const engine::Ref<PoolBehaviour>& pooled) {
        return !pooled || pooled->gameObject()->IsDestroyRequested();
    });
    std::erase_if(parentObjects, [](const engine::Ref<engine::GameObject>& holder) { return !holder; });
}

engine::Transform* ObjectPooler::Holder(const std::string& poolName, const std::string& itemName) {
    if (!_root) {
        // A root already found under this name is adopted, so pools that must keep their copies
        // apart need different root names.
        engine::GameObject* root = engine::GameObject::Find(rootPoolName);
        if (!root) {
            // In the pool's own scene, not the active one: a scene loaded beside another (the game under
            // the loading screen) would otherwise lose its copies, those on its board too, when the other
            // one unloads.
            root = engine::GameObject::Create(rootPoolName);
            engine::SceneManager::MoveGameObjectToScene(root, gameObject()->scene());
        }
        _root = root;
    }
    if (poolName.empty()) {
        engine::Console::LogError("ObjectPooler: name was empty: name = " + itemName);
        return _root->transform();
    }
    if (engine::Transform* holder = _root->transform()->Find(poolName)) return holder;
    auto* holder = engine::GameObject::Create(poolName, _root->transform());
    parentObjects.emplace_back(holder);
    return holder->transform();
}

engine::GameObject* ObjectPooler::CreateCopy(const ObjectPoolItem& entry) {
    const std::string name = TemplateName(entry.objectToPool);
    engine::GameObject* copy = engine::Object::Instantiate(entry.objectToPool, Holder(entry.poolName, name));
    if (!copy) return nullptr;
    copy->SetName(name);
    auto* marker = copy->GetComponent<PoolBehaviour>();
    // A template listed only in the settings may lack the component, yet the list and its lookups
    // work through it.
    if (!marker) marker = copy->AddComponent<PoolBehaviour>();
    marker->itemName = name;
    if (!marker->parentPath.empty()) {
        if (engine::GameObject* parent = engine::GameObject::Find(marker->parentPath)) {
            // Reparenting with the world pose kept rewrites the local scale: 2 would become 4
            // under a parent scaled to 0.5. Hence the template's scale is saved and put back.
            engine::Vector3 scale = copy->transform()->localScale();
            copy->transform()->SetParent(parent->transform(), true);
            copy->transform()->SetLocalScale(scale);
        }
    }
    // Off means free, so a new copy must be off before it joins the list.
    copy->SetActive(false);
    pooledObjects.emplace_back(marker);
    return copy;
}

engine::GameObject* ObjectPooler::GetPooledObject(const std::string& name, const engine::Object* activatedBy,
                                                  bool active, bool canBeActive) {
    (void)activatedBy;
    DropDead();
    engine::GameObject* found = nullptr;
    for (const auto& pooled : pooledObjects) {
        if (pooled->itemName != name) continue;
        engine::GameObject* object = pooled->gameObject();
        // The copy's own flag is tested, so one that is on beneath a switched-off parent still
        // counts as taken.
        if (object->activeSelf() && !canBeActive) continue;
        auto* item = object->GetComponent<Items::Item>();
        // Applies even with canBeActive: an item that forbids pooling is passed over.
        if (item && !item->canBePooled) continue;
        found = object;
        break;
    }
    if (!found) {
        for (const auto& entry : itemsToPool) {
            // Only the first matching entry that may expand is tried; if its copy cannot be made,
            // the result is null.
            if (entry.shouldExpand && TemplateName(entry.objectToPool) == name) {
                found = CreateCopy(entry);
                break;
            }
        }
    }
    // With active false a free copy stays off, and the next call can return the same one until the
    // caller switches it on.
    if (found && active) found->SetActive(true);
    return found;
}

// The copy keeps its current parent and the state of its components; nothing is reset here.
void ObjectPooler::PutBack(engine::GameObject* object) {
    if (object) object->SetActive(false);
}

void ObjectPooler::HideObjects(const std::string& name) {
    DropDead();
    for (const auto& pooled : pooledObjects)
        if (pooled->itemName == name) pooled->gameObject()->SetActive(false);
}

// Destruction is deferred, so the copies stay listed until the next DropDead. The entries remain,
// and one that may expand can make new copies later.
void ObjectPooler::DestroyObjects(const std::string& name) {
    DropDead();
    for (const auto& pooled : pooledObjects)
        if (pooled->itemName == name) engine::Object::Destroy(pooled->gameObject());
}

} // namespace Tessary::Scripts::Pool
