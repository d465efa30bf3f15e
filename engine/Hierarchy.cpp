/*
 * Parent links, child lists, scene root lists and the cached active flags are kept in step here. A
 * change first edits the links or the object's own flag, then RefreshActive updates the cached
 * flags and gathers the objects that flipped, and only then do DeactivateTree and ActivateTree run
 * component callbacks. Callbacks can destroy or toggle objects, so pending work is held in Ref and
 * checked again before use.
 */
#include "engine/Hierarchy.h"

#include "engine/Console.h"
#include "engine/CoroutineScheduler.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Lifecycle.h"
#include "engine/ObjectRegistry.h"
#include "engine/RectTransform.h"
#include "engine/SceneRegistry.h"
#include "engine/Transform.h"

#include <algorithm>
#include <functional>

namespace engine {

GameObject* Hierarchy::NewGameObject(std::string name, Transform* parent, bool rect) {
    detail::AssertMainThread("GameObject::Create");
    auto& objects = _engine.objects(detail::Key());
    auto* go = objects.Create<GameObject>();
    go->SetName(std::move(name));
    Transform* t = rect ? static_cast<Transform*>(objects.Create<RectTransform>()) : objects.Create<Transform>();
    t->_gameObject = go;
    // The transform counts as awoken from the start, as ActivateTree passes over it and would
    // never wake it.
    t->_awoken = true;
    go->_transform = t;
    go->_components.push_back(t);
    if (parent) {
        t->_parent = parent;
        parent->_children.push_back(t);
        go->_scene = parent->gameObject()->_scene;
        // Under an inactive or dying parent the new object starts inactive, although its own flag
        // is true.
        go->_activeInHierarchy = parent->gameObject()->_activeInHierarchy && !parent->gameObject()->_destroying;
    } else {
        auto* scene = _engine.scenes(detail::Key()).SceneForNewRoot();
        go->_scene = scene;
        // An object is listed in its scene's roots only while it has no parent; RemoveRoot and
        // SetParent keep to this.
        scene->roots.push_back(go);
        go->_activeInHierarchy = true;
    }
    return go;
}

void Hierarchy::RefreshActive(GameObject* go, std::vector<Ref<GameObject>>& on, std::vector<Ref<GameObject>>& off,
                              bool parentActive) {
    bool now = parentActive && go->_activeSelf && !go->_destroying;
    // A child's state depends on its parent only through this flag, so when it is unchanged the
    // walk ends here. With a parent switched on, a child whose own flag is off stays inactive, and
    // its subtree is not visited.
    if (now == go->_activeInHierarchy) return;
    go->_activeInHierarchy = now;
    (now ? on : off).emplace_back(go);
    for (Transform* child : go->_transform->_children) RefreshActive(child->gameObject(), on, off, now);
}

// Handles this object's components only; ApplyActiveChange calls it for each object that flipped.
// The list is copied because a wake may add or remove components.
void Hierarchy::ActivateTree(GameObject* go) {
    auto& lifecycle = _engine.lifecycle(detail::Key());
    std::vector<Ref<Component>> components(go->_components.begin(), go->_components.end());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c || c == go->_transform) continue;
        // A callback of an earlier component may have switched the object off again; the rest then
        // stay as they are.
        if (!go->_activeInHierarchy) return;
        if (!c->_awoken) {
            // While wakes are held, the component is queued with the lifecycle and neither woken
            // nor enabled here.
            if (lifecycle.WakesHeld()) {
                lifecycle.HoldWake(ref);
                continue;
            }
            lifecycle.Wake(c);
            // The wake may have destroyed the component.
            if (!ref) continue;
        }
        // A nested activation may already have enabled this component; _enableDelivered prevents a
        // second enable.
        if (c->_enabled && !c->_enableDelivered && !c->_destroying && go->_activeInHierarchy) lifecycle.Enable(c);
    }
}

void Hierarchy::DeactivateTree(GameObject* go) {
    std::vector<Ref<Component>> components(go->_components.begin(), go->_components.end());
    for (auto& ref : components) {
        Component* c = ref.Get();
        if (!c) continue;
        if (go->_activeInHierarchy) return; // woken again by one of the callbacks
        // Only a component that received its enable gets a disable, so the two stay paired.
        // Routines are stopped either way, unless the disable destroyed the component.
        if (c->_enableDelivered) _engine.lifecycle(detail::Key()).Disable(c);
        if (ref) _engine.scheduler(detail::Key()).StopAll(c);
    }
}

void Hierarchy::SetActive(GameObject* go, bool active) {
    detail::AssertMainThread("SetActive");
    if (go->_activeSelf == active) return;
    // Under an inactive parent only this flag changes: RefreshActive finds the same result and no
    // callback runs. The new value takes effect once the parent becomes active.
    go->_activeSelf = active;
    Transform* parent = go->_transform->_parent;
    ApplyActiveChange(go, parent);
}

// After an object's own flag or its parent changed: wake, enable or disable the subtree as it now is.
void Hierarchy::ApplyActiveChange(GameObject* go, Transform* parent) {
    bool parentActive = !parent || parent->gameObject()->_activeInHierarchy;
    std::vector<Ref<GameObject>> on, off;
    // Every flag in the subtree is final before the first callback runs, so callbacks see the
    // finished state. Parents come before their children in both lists.
    RefreshActive(go, on, off, parentActive);
    for (auto& ref : off)
        if (ref) DeactivateTree(ref.Get());
    for (auto& ref : on)
        if (ref) ActivateTree(ref.Get());
}

// Each object stores its own scene, so the whole subtree is rewritten. Root lists are left to the
// caller.
void Hierarchy::SetSceneOf(GameObject* go, detail::SceneData* scene) {
    go->_scene = scene;
    for (Transform* child : go->_transform->_children) SetSceneOf(child->gameObject(), scene);
}

// Finds the list through the object's current scene, so it must run before SetSceneOf changes
// that.
void Hierarchy::RemoveRoot(GameObject* go) {
    if (!go->_scene) return;
    auto& roots = go->_scene->roots;
    roots.erase(std::remove(roots.begin(), roots.end(), go), roots.end());
}

void Hierarchy::NotifyParentChanged(GameObject* go) {
    // Collected in full before the first call, since a callback may rearrange the tree being
    // walked. Inactive objects are included, but components not yet awoken are passed over.
    std::vector<Ref<Component>> components;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        for (Component* c : o->_components)
            if (c->_awoken && c != o->_transform) components.emplace_back(c);
        for (Transform* child : o->_transform->_children) collect(child->gameObject());
    };
    collect(go);
    for (auto& ref : components)
        if (Component* c = ref.Get())
            detail::InvokeCallback(c, "OnTransformParentChanged", [c] { c->OnTransformParentChanged(); });
}

void Hierarchy::SetParent(Transform* t, Transform* parent, bool worldPositionStays) {
    detail::AssertMainThread("SetParent");
    if (parent == t->_parent) return;
    // A cycle would make the recursive walks over children, such as SetSceneOf, run without end.
    if (parent && (parent == t || parent->IsChildOf(t))) {
        Console::LogError("Cannot make '" + parent->name() + "' the parent of '" + t->name() +
                          "': it is the object itself or one of its children.");
        return;
    }
    GameObject* go = t->gameObject();
    // World values are read while the old parent is still linked; afterwards they would be
    // computed from the new one.
    Vector3 worldPosition = t->position();
    Quaternion worldRotation = t->rotation();
    Vector3 worldScale = t->lossyScale();

    if (t->_parent) {
        auto& siblings = t->_parent->_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
    } else {
        RemoveRoot(go);
    }
    t->_parent = parent;
    Transform::Changed();
    if (parent) {
        parent->_children.push_back(t);
        SetSceneOf(go, parent->gameObject()->_scene);
    } else {
        // A detached object becomes a root of the scene it was already in.
        if (go->_scene) go->_scene->roots.push_back(go);
    }
    if (worldPositionStays) {
        t->SetPosition(worldPosition);
        t->SetRotation(worldRotation);
        if (parent) {
            Vector3 ps = parent->lossyScale();
            // Local scale is world scale divided by the parent's: 6 under a parent of 2 becomes 3.
            // A parent axis of 0 cannot be divided by, so the world value is kept.
            auto div = [](float a, float b) { return b == 0 ? a : a / b; };
            t->_localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
        } else {
            t->_localScale = worldScale;
        }
        // The scale was written straight to the field, so the change is announced again.
        Transform::Changed();
    }
    NotifyParentChanged(go);
    ApplyActiveChange(go, parent);
}

void Hierarchy::DontDestroyOnLoad(Object* object) {
    detail::AssertMainThread("DontDestroyOnLoad");
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    // A component stands for its game object; null and other kinds of object are ignored.
    if (!go)
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    if (!go) return;
    if (go->transform()->parent()) {
        Console::LogWarning("DontDestroyOnLoad only works for root game objects or components on root game objects.");
        return;
    }
    MoveToScene(go, _engine.scenes(detail::Key()).PersistentScene());
}

// Moving to the current scene does nothing. Active flags are untouched and no callbacks run.
void Hierarchy::MoveToScene(GameObject* root, detail::SceneData* scene) {
    if (!root || !scene || root->_scene == scene) return;
    if (root->transform()->parent()) {
        Console::LogError("Only root game objects can be moved to another scene.");
        return;
    }
    RemoveRoot(root);
    scene->roots.push_back(root);
    SetSceneOf(root, scene);
}

} // namespace engine
