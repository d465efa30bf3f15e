/*
 * Tears objects down, at once or deferred. Destroy only records the request, in a timed list or a
 * queue, and StepDeferredDestroys later passes what is due to DestroyImmediate, which picks the
 * teardown by the object's type. Callbacks run during a teardown can destroy further objects, so
 * objects are held as Ref and looked up again between stages. The _destroying flag turns away
 * repeated requests for an object already being torn down, and _destroyRequested keeps it from
 * being queued twice.
 */
#include "engine/Destruction.h"

#include "engine/Console.h"
#include "engine/CoroutineScheduler.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Hierarchy.h"
#include "engine/Lifecycle.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

#include <algorithm>
#include <functional>

namespace engine {

void Destruction::Destroy(Object* object, float delay) {
    detail::AssertMainThread("Destroy");
    if (!object || object->_destroying) return;
    if (dynamic_cast<Transform*>(object)) {
        Console::LogError("Destroying the transform component is not permitted; destroy the game object instead.");
        return;
    }
    if (delay > 0) {
        // The object is not marked as requested here, so an earlier plain Destroy still works and
        // this entry then finds its Ref empty.
        _delayedDestroys.emplace_back(_engine.time(detail::Key()).time + delay, Ref<Object>(object));
        return;
    }
    if (object->_destroyRequested) return;
    object->_destroyRequested = true;
    _destroyQueue.emplace_back(object);
}

void Destruction::DestroyImmediate(Object* object) {
    detail::AssertMainThread("DestroyImmediate");
    if (!object || object->_destroying) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            Console::LogError("Destroying the transform component is not permitted; destroy the game object instead.");
            return;
        }
        DestroyComponent(c);
    } else {
        object->_destroying = true;
        _engine.objects(detail::Key()).Free(object);
    }
}

// A callback cannot destroy c again directly, but it can destroy the game object, which frees c
// with it. That is why ref is tested after the steps that run callbacks.
void Destruction::DestroyComponent(Component* c) {
    Ref<Component> ref(c);
    c->_destroying = true;
    if (c->_enableDelivered) _engine.lifecycle(detail::Key()).Disable(c);
    if (!ref) return;
    _engine.scheduler(detail::Key()).StopAll(c);
    if (c->_awoken) detail::InvokeCallback(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!ref) return;
    if (c->_destroySource) Engine::CancelLogged(*c->_destroySource, "destroyCancellationToken of " + rt::TypeNameOf(*c).Name);
    if (!ref) return;
    _engine.lifecycle(detail::Key()).Delist(c);
    auto& list = c->_gameObject->_components;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    _engine.objects(detail::Key()).Free(c);
}

// The whole tree is marked before any callback runs, so no callback can begin a second teardown of
// a part of it. Parents are collected first: A with children B and C, and D under B, gives A, B,
// D, C, and freeing in reverse gives C, D, B, A.
void Destruction::DestroyGameObject(GameObject* go) {
    std::vector<Ref<GameObject>> tree;
    std::function<void(GameObject*)> collect = [&](GameObject* o) {
        o->_destroying = true;
        tree.emplace_back(o);
        for (Transform* child : o->_transform->_children) collect(child->gameObject());
    };
    collect(go);

    // Disable what was active, parents first, and stop routines.
    std::vector<Ref<GameObject>> on, off;
    // The flags of the whole tree are cleared before the first DeactivateTree call, so callbacks
    // made there find every object of it inactive.
    if (go->_activeInHierarchy) {
        for (auto& ref : tree)
            if (GameObject* o = ref.Get(); o && o->_activeInHierarchy) {
                o->_activeInHierarchy = false;
                off.push_back(ref);
            }
        for (auto& ref : off)
            if (ref) _engine.hierarchy(detail::Key()).DeactivateTree(ref.Get());
    }
    // OnDestroy for every component that woke, parents first, then cancel its destroy token.
    for (auto& ref : tree) {
        GameObject* o = ref.Get();
        if (!o) continue;
        // A copy, since OnDestroy may change the component list.
        std::vector<Ref<Component>> components(o->_components.begin(), o->_components.end());
        for (auto& cref : components) {
            Component* c = cref.Get();
            // A component already being destroyed further up the stack is skipped, so its
            // OnDestroy does not run twice.
            if (!c || c->_destroying) continue;
            c->_destroying = true;
            _engine.scheduler(detail::Key()).StopAll(c);
            if (c->_awoken && c != o->_transform) detail::InvokeCallback(c, "OnDestroy", [c] { c->OnDestroy(); });
            if (cref && c->_destroySource)
                Engine::CancelLogged(*c->_destroySource, "destroyCancellationToken of " + rt::TypeNameOf(*c).Name);
        }
    }
    // Free children before parents; unlink whatever still hangs from a living parent or a scene.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = it->Get();
        if (!o) continue;
        Transform* t = o->_transform;
        // Children of the tree were freed before their parents and took themselves off; a child that a
        // callback hung in meanwhile survives as a root of this scene.
        for (Transform* child : t->_children) {
            child->_parent = nullptr;
            Transform::Changed();
            if (o->_scene) o->_scene->roots.push_back(child->gameObject());
        }
        t->_children.clear();
        if (t->_parent) {
            auto& siblings = t->_parent->_children;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), t), siblings.end());
        } else {
            _engine.hierarchy(detail::Key()).RemoveRoot(o);
        }
        for (auto c = o->_components.rbegin(); c != o->_components.rend(); ++c) {
            _engine.lifecycle(detail::Key()).Delist(*c);
            _engine.objects(detail::Key()).Free(*c);
        }
        o->_components.clear();
        _engine.objects(detail::Key()).Free(o);
    }
}

void Destruction::StepDeferredDestroys() {
    if (!_delayedDestroys.empty()) {
        auto delayed = std::move(_delayedDestroys);
        _delayedDestroys.clear();
        for (auto& [due, ref] : delayed) {
            if (!ref) continue;
            // The tolerance absorbs rounding: a due time of 0.1 + 0.2, slightly above 0.3, is met
            // at time 0.3. Destroy with no delay only queues the object, and the loop below
            // handles it in this same call.
            if (due <= _engine.time(detail::Key()).time + 1e-9)
                Destroy(ref.Get(), 0);
            else
                _delayedDestroys.emplace_back(due, ref);
        }
    }
    // Destroys asked for by OnDestroy run in the same pass; the bound stops a chain that never ends.
    for (int pass = 0; pass < 100 && !_destroyQueue.empty(); ++pass) {
        // Taken out first, because callbacks may queue more while this batch runs; those wait for
        // the next pass. Whatever is left after 100 passes stays queued for the next call.
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : queue)
            if (Object* o = ref.Get()) DestroyImmediate(o);
    }
}

} // namespace engine
