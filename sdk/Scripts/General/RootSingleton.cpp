/*
 * Keeps the run's service registry and link table, and moves services under the persistent root.
 * The link table is built from the marks on first use and then kept. When a type wakes, its row is
 * walked and the instance of each linked type is read, which creates it and, through its own wake,
 * the types linked to it.
 */
#include "sdk/Scripts/General/RootSingleton.h"

#include "sdk/Scripts/Attributes/LinkedSingletonAttribute.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace VantorSDK::Scripts::General {

namespace detail {
bool IsInPersistentScene(const engine::GameObject* object) {
    if (!object) return false;
    // Name and path must both match, so a scene that merely bears the name does not count.
    auto scene = object->scene();
    return scene.name() == engine::SceneManager::kPersistentSceneName &&
           scene.path() == engine::SceneManager::kPersistentSceneName;
}
} // namespace detail

namespace {
// The registry and the link table of the run.
engine::RunStatic<RootSingleton::Registry> g_services;
engine::RunStatic<std::optional<std::map<std::type_index, std::vector<RootSingleton::LinkedType>>>> g_links;
} // namespace

RootSingleton::Registry& RootSingleton::Services() { return *g_services; }

// Finds the list for the key or appends an empty one, which keeps the keys in the order of their
// first use. The reference holds only until another key is added, since that may move the lists.
std::vector<engine::Ref<engine::Component>>& RootSingleton::ServiceList(std::type_index key) {
    auto& services = Services();
    for (auto& [type, list] : services)
        if (type == key) return list;
    services.emplace_back(key, std::vector<engine::Ref<engine::Component>>{});
    return services.back().second;
}

void RootSingleton::UnregisterService(std::type_index key, const std::string& name, engine::Component* instance) {
    bool removed = false;
    for (auto& [type, list] : Services()) {
        if (type != key) continue;
        // Walks backwards, so erasing an entry does not shift those still to be visited; every
        // entry of the instance goes.
        for (size_t i = list.size(); i-- > 0;) {
            if (list[i].Get() == instance) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
            }
        }
    }
    if (!removed)
        engine::Console::LogError("tried to unregister " + name + ", but it wasn't found in registered services");
}

const std::map<std::type_index, std::vector<RootSingleton::LinkedType>>& RootSingleton::LinkedSingletonList() {
    if (!g_links->has_value()) RebuildLinkedSingletonList();
    return **g_links;
}

void RootSingleton::RebuildLinkedSingletonList() {
    std::map<std::type_index, std::vector<LinkedType>> links;
    auto marks = Attributes::LinkedSingletonAttribute::Marks();
    // Gives each concrete type a row, even an empty one, before the links are filled in by the
    // second pass in the order of the marks.
    for (const auto& mark : marks)
        if (!mark.isAbstract) links.try_emplace(mark.type);
    for (const auto& mark : marks) {
        if (mark.isAbstract) continue;
        for (const auto& target : mark.linkedToSingletons) links[target].push_back({mark.type, mark.typeName, mark.readInstance});
    }
    g_links = std::move(links);
}

void RootSingleton::CreateLinkedSingletonsFor(std::type_index type) {
    if (Singleton<RootSingleton>::IsShuttingDown()) return;
    const auto& table = LinkedSingletonList();
    auto it = table.find(type);
    if (it == table.end()) return;
    // Copy: creating a linked service may rebuild nothing, but keeps the walk independent of the table.
    auto linked = it->second;
    for (const auto& entry : linked) entry.readInstance();
}

void RootSingleton::MakeRootPersistent(RootSingleton* root) {
    auto* object = root->gameObject();
    object->SetName(object->name() + " (Persistent)");
    engine::Object::DontDestroyOnLoad(object);
}

void RootSingleton::MoveUnderRoot(SingletonBase* instance) {
    if (!instance->moveToRoot) return;
    // Reading the instance creates the root if needed. It is null once the root is shutting down,
    // and the service then stays where it is.
    RootSingleton* root = Singleton<RootSingleton>::Instance();
    if (!root) return;
    instance->transform()->SetParent(root->transform(), true);
    if (instance->moveToOrigin) instance->transform()->SetPosition(engine::Vector3{0, 0, 0});
}

} // namespace VantorSDK::Scripts::General
