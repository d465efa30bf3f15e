/*
 * Creation and activation are forwarded to the hierarchy of the current engine, while the searches
 * walk the root objects of the loaded scenes, one root after another. Nothing is indexed by name
 * or tag, so a search costs time in proportion to the objects it visits, and the order of the
 * roots decides which of several matches is found first.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Hierarchy.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

namespace engine {

namespace detail {
int ChildCount(const GameObject* object) { return object->transform()->childCount(); }
GameObject* ChildAt(const GameObject* object, int index) { return object->transform()->GetChild(index)->gameObject(); }
// Null for a root, whose transform has no parent.
GameObject* ParentOf(const GameObject* object) {
    Transform* parent = object->transform()->parent();
    return parent ? parent->gameObject() : nullptr;
}
} // namespace detail

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Engine::Current().hierarchy(detail::Key()).NewGameObject(std::move(name), parent, false);
}

GameObject* GameObject::CreateUI(std::string name, Transform* parent) {
    return Engine::Current().hierarchy(detail::Key()).NewGameObject(std::move(name), parent, true);
}

RectTransform* GameObject::rectTransform() const { return dynamic_cast<RectTransform*>(_transform); }

void GameObject::SetActive(bool active) { Engine::Current().hierarchy(detail::Key()).SetActive(this, active); }

// An object without a scene yields a default Scene rather than a failure.
engine::Scene GameObject::scene() const { return _scene ? engine::Scene(_scene->handle) : engine::Scene(); }

std::string GameObject::ToString() const { return name() + " (GameObject)"; }

GameObject* GameObject::Find(std::string_view name) {
    // The first slash splits the path: "a/b/c" gives the root name "a" and the rest "b/c". A
    // leading slash leaves an empty root name, so "/a" does not find a root called "a".
    auto slash = name.find('/');
    for (GameObject* root : detail::LoadedRootObjects()) {
        if (slash != std::string_view::npos) {
            // A path from a root: the root's name, then the path below it.
            std::string_view first = name.substr(0, slash);
            if (root->name() != first || !root->activeInHierarchy()) continue;
            // The object at the end of the path must be active too. On a miss the next root is
            // tried, since several roots may share a name.
            Transform* t = root->transform()->Find(name.substr(slash + 1));
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            continue;
        }
        GameObject* found = nullptr;
        // Returning false asks the walk to stop; the check of found keeps the first match even if
        // the visitor is called again.
        detail::VisitDepthFirst<GameObject>(root, false, [&](const GameObject* o) {
            if (!found && o->name() == name) found = const_cast<GameObject*>(o);
            return found == nullptr;
        });
        if (found) return found;
    }
    return nullptr;
}

// Null when no object carries the tag. The break below keeps a later root from replacing the
// match.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    for (GameObject* root : detail::LoadedRootObjects()) {
        detail::VisitDepthFirst<GameObject>(root, false, [&](const GameObject* o) {
            if (!found && o->CompareTag(tag)) found = const_cast<GameObject*>(o);
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> result;
    for (GameObject* root : detail::LoadedRootObjects()) {
        // The visitor returns true throughout, so a match does not end the walk and objects below
        // it are collected too.
        detail::VisitDepthFirst<GameObject>(root, false, [&](const GameObject* o) {
            if (o->CompareTag(tag)) result.push_back(const_cast<GameObject*>(o));
            return true;
        });
    }
    return result;
}

} // namespace engine
