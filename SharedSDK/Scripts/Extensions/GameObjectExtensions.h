#pragma once
// Questions and edits over scene objects and their hierarchies.
#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <string_view>

namespace SharedSDK::Scripts::Extensions {

class GameObjectExtensions {
public:
    GameObjectExtensions() = delete;

    // Called for an object and its depth below the start of the walk (0 for the start).
    using VisitorDelegate = std::function<void(engine::GameObject* go, int depth)>;

    // The object lives in the persistent scene (scene name and path both "DontDestroyOnLoad").
    static bool IsDontDestroyOnLoad(const engine::GameObject* go);
    // The object's T, else a new one; null: ArgumentNullException "go".
    template <class T>
    static T* AddOrGetComponent(engine::GameObject* go) {
        if (!go) throw rt::ArgumentNullException("go");
        if (auto* existing = go->GetComponent<T>()) return existing;
        return go->AddComponent<T>();
    }
    static void DestroyAllChildren(engine::GameObject* go);
    static void DestroyAllChildrenWithTag(engine::GameObject* go, std::string_view tag);
    static void DestroyPlaceholderChildren(engine::GameObject* go);
    // The layer of the object and all its descendants, depth first; nothing for null.
    static void SetLayerRecursively(engine::GameObject* go, int layer);
    // An active object with the tag, else, following the hint path "Root/child/path", an inactive one:
    // roots of that name in the loaded scenes, then the child path below each.
    static bool FindGameObjectByTag(const std::string& tag, const std::string& hintPath, engine::GameObject*& found);
    // Pre-order; null go: "go", null visitor: "visitor".
    static void TraverseHierarchy(engine::GameObject* go, const VisitorDelegate& visitor);
    // Console lines naming the object and each of its components; null: "go".
    static void PrintComponentsOf(engine::GameObject* go, int depth);
    static void PrintComponents(engine::GameObject* go);
    // From the root ancestor down to the object, with depth 0, 1, ...
    static void PrintAncestorHierarchy(engine::GameObject* go);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::GameObjectExtensions, "SharedSDK.Scripts.Extensions.GameObjectExtensions")
