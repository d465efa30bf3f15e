/*
 * Edits, searches and prints scene object hierarchies. The child-destroying methods only guard
 * against null and pass the transform on to TransformExtensions, while layers, tag search and
 * printing are worked out here. Printing a whole tree goes through TraverseHierarchy, whose depth
 * becomes the indent; printing ancestors builds its own chain and uses the index as depth. Edits
 * ignore a null object, whereas traversal and printing throw.
 */
#include "SharedSDK/Scripts/Extensions/GameObjectExtensions.h"

#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"
#include "engine/Console.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "runtime/Text.h"

#include <vector>

namespace SharedSDK::Scripts::Extensions {

bool GameObjectExtensions::IsDontDestroyOnLoad(const engine::GameObject* go) {
    if (!go) return false;
    auto scene = go->scene();
    // Both must match, so a scene that merely has the same name but lies at another path does not
    // count.
    return scene.name() == engine::SceneManager::kPersistentSceneName &&
           scene.path() == engine::SceneManager::kPersistentSceneName;
}

void GameObjectExtensions::DestroyAllChildren(engine::GameObject* go) {
    if (go) TransformExtensions::DestroyAllChildren(go->transform());
}

void GameObjectExtensions::DestroyAllChildrenWithTag(engine::GameObject* go, std::string_view tag) {
    if (go) TransformExtensions::DestroyAllChildrenWithTag(go->transform(), tag);
}

void GameObjectExtensions::DestroyPlaceholderChildren(engine::GameObject* go) {
    if (go) TransformExtensions::DestroyPlaceholderChildren(go->transform());
}

void GameObjectExtensions::SetLayerRecursively(engine::GameObject* go, int layer) {
    if (!go) return;
    go->SetLayer(layer);
    for (auto* child : go->transform()->children()) SetLayerRecursively(child->gameObject(), layer);
}

bool GameObjectExtensions::FindGameObjectByTag(const std::string& tag, const std::string& hintPath,
                                               engine::GameObject*& found) {
    // This assignment also clears the caller's old value on a miss, so found is null whenever the
    // method returns false.
    found = engine::GameObject::FindWithTag(tag);
    if (found) return true;
    if (hintPath.empty()) {
        engine::Console::LogError("hint path for tag " + tag +
                                  " not specified. Use hint path if the tagged GO might be inactive when we go looking for it");
        return false;
    }
    // "Canvas/Panel/Inner" splits into the root name "Canvas" and the child path "Panel/Inner". A
    // hint of just "Canvas" leaves the child path empty, and the root itself becomes the
    // candidate.
    auto parts = rt::Split(hintPath, '/');
    std::string rootName = parts.front();
    std::string childPath = rt::Join(std::vector<std::string>(parts.begin() + 1, parts.end()), "/");
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        for (auto* root : engine::SceneManager::GetSceneAt(i).GetRootGameObjects()) {
            if (root->name() != rootName) continue;
            engine::GameObject* candidate = root;
            if (!childPath.empty()) {
                auto* child = root->transform()->Find(childPath);
                // Another root with the same name, here or in a later scene, may still hold the
                // path, so the search goes on.
                if (!child) continue;
                candidate = child->gameObject();
            }
            // The path alone is not enough: an object at the right place with a different tag is
            // passed over.
            if (candidate->CompareTag(tag)) {
                found = candidate;
                return true;
            }
        }
    }
    return false;
}

namespace {
void Traverse(engine::GameObject* go, const GameObjectExtensions::VisitorDelegate& visitor, int depth) {
    // The visitor runs before the child list is taken, so children it adds to this object are
    // walked as well.
    visitor(go, depth);
    // The children as they are now: a visitor may reparent or destroy.
    std::vector<engine::Ref<engine::GameObject>> children;
    for (auto* child : go->transform()->children()) children.emplace_back(child->gameObject());
    // Each child is tested only when its turn comes, because visiting an earlier sibling may have
    // destroyed it.
    for (auto& child : children)
        if (child) Traverse(child.Get(), visitor, depth + 1);
}
} // namespace

void GameObjectExtensions::TraverseHierarchy(engine::GameObject* go, const VisitorDelegate& visitor) {
    if (!go) throw rt::ArgumentNullException("go");
    // Caught here, since calling an empty std::function would otherwise throw
    // std::bad_function_call in the middle of the walk.
    if (!visitor) throw rt::ArgumentNullException("visitor");
    Traverse(go, visitor, 0);
}

void GameObjectExtensions::PrintComponentsOf(engine::GameObject* go, int depth) {
    if (!go) throw rt::ArgumentNullException("go");
    std::string indent = depth <= 0 ? std::string() : std::string(static_cast<size_t>(depth), '-') + ">";
    engine::Console::Log(rt::Format("{0}{1} has components:", indent, go->name()));
    // Depth 2 gives the arrow "-->" and five dots. The lower bound of 0 matters for depths under
    // -3, where the cast to size_t would turn a negative count into a huge one.
    std::string dots(static_cast<size_t>(std::max(0, depth + 3)), '.');
    for (auto* component : go->components()) {
        std::string type = component ? rt::TypeNameOf(*component).FullName : "[missing script]";
        engine::Console::Log(rt::Format("{0}: {1}", dots + "c", type));
    }
}

void GameObjectExtensions::PrintComponents(engine::GameObject* go) {
    if (!go) throw rt::ArgumentNullException("go");
    TraverseHierarchy(go, [](engine::GameObject* o, int depth) { PrintComponentsOf(o, depth); });
}

void GameObjectExtensions::PrintAncestorHierarchy(engine::GameObject* go) {
    if (!go) throw rt::ArgumentNullException("go");
    std::vector<engine::GameObject*> chain;
    // The walk climbs from the object to its root, so inserting at the front puts the root at
    // index 0.
    for (auto* t = go->transform(); t; t = t->parent()) chain.insert(chain.begin(), t->gameObject());
    for (size_t i = 0; i < chain.size(); ++i) PrintComponentsOf(chain[i], static_cast<int>(i));
}

} // namespace SharedSDK::Scripts::Extensions
