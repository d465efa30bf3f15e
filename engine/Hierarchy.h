#pragma once
// The object tree of one engine: new objects and where they hang, activation (wakes, enables and
// disables down a subtree as it turns active or inactive), parenting, and moves between scenes.
// Engine-internal.
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Object;
class Transform;
namespace detail {
struct SceneData;
}

class Hierarchy {
public:
    explicit Hierarchy(Engine& engine) : _engine(engine) {}
    Hierarchy(const Hierarchy&) = delete;
    Hierarchy& operator=(const Hierarchy&) = delete;

    // A new object (with its transform, or its rectangle) under the parent, else a root of the scene
    // being built, else of the active scene.
    GameObject* NewGameObject(std::string name, Transform* parent, bool rect);
    void SetActive(GameObject* object, bool active);
    void SetParent(Transform* transform, Transform* parent, bool worldPositionStays);
    void DontDestroyOnLoad(Object* object);
    // Moves a root object (and its subtree) into the scene.
    void MoveToScene(GameObject* root, detail::SceneData* scene);

    // Disables the components of an object that turned inactive and stops their routines.
    void DeactivateTree(GameObject* object);
    // Takes a root object off its scene's list of roots.
    void RemoveRoot(GameObject* object);

private:
    void ActivateTree(GameObject* object);
    void ApplyActiveChange(GameObject* object, Transform* parent);
    void RefreshActive(GameObject* object, std::vector<Ref<GameObject>>& becameActive,
                       std::vector<Ref<GameObject>>& becameInactive, bool parentActive);
    void SetSceneOf(GameObject* object, detail::SceneData* scene);
    void NotifyParentChanged(GameObject* object);

    Engine& _engine;
};

} // namespace engine
