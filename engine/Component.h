#pragma once
// The base of every component: a part of a game object with the engine's lifecycle callbacks.
//
// Lifecycle: Awake (when the object is first active: inside AddComponent on an active object), OnEnable
// (after Awake, and whenever it becomes enabled and active again), Start (once, before its first
// FixedUpdate or Update), Update / LateUpdate / FixedUpdate while enabled and active, OnDisable, and
// OnDestroy (only for components that woke). Pause, focus, quit and parent-change notifications reach
// the components that woke and whose object is active. A failure escaping a callback is logged to the
// console and the frame goes on.
//
// The callbacks are public so that the engine can tell at compile time which ones a class overrides;
// overrides may be private or protected. Per-class execution order: declare
//     static constexpr int DefaultExecutionOrder = -100;
// in the class (lower runs earlier; default 0) for Start, FixedUpdate, Update and LateUpdate.
#include "engine/AnimationEvent.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "runtime/Cancellation.h"

#include "runtime/Event.h"

#include <exception>
#include <functional>
#include <typeinfo>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Transform;
namespace detail {
class BehaviourList;
}

class Component : public Object {
public:
    ~Component() override;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    // A component's name is its object's name.
    const std::string& name() const override;
    void SetName(std::string name) override;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    bool enabled() const { return _enabled; }
    // Enabling calls OnEnable (and Awake first, if due) when the object is active; disabling calls OnDisable.
    // Routines keep running while only the component is disabled.
    virtual void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsAwake() const { return _awoken; }
    bool IsStarted() const { return _started; }

    template <class T>
    T* GetComponent() const { return _gameObject->GetComponent<T>(); }
    template <class T>
    bool TryGetComponent(T*& out) const { return _gameObject->TryGetComponent(out); }
    template <class T>
    std::vector<T*> GetComponents() const { return _gameObject->GetComponents<T>(); }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return _gameObject->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return _gameObject->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        return _gameObject->GetComponentInParent<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        return _gameObject->GetComponentsInParent<T>(includeInactive);
    }

    // Runs the routine at once up to its first yield, then frame by frame. On an inactive object it logs
    // an error and returns a null handle. The routine stops when this object is deactivated or
    // destroyed, not when the component is only disabled.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(const Coroutine& coroutine);
    void StopAllCoroutines();

    // Cancelled when the component is destroyed (after its OnDestroy).
    rt::CancellationToken destroyCancellationToken();

    // A delayed call by method name: this component's Method runs once, in the routines pass of the
    // first frame whose scaled time has reached now + seconds; calls due in one frame run in the order
    // they fall due. It runs while the component is disabled or its object inactive, and is dropped when
    // the component is destroyed.
    //     Invoke<&ButtonManager::EnableButtons>(5.0f);
    template <auto Method>
    void Invoke(float seconds);
    // Drops every pending delayed call of this component, or those of one method.
    void CancelInvoke();
    void CancelInvoke(const std::string& methodName);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& methodName) const;

    // What an animation event of that function name calls on this component when an animator of its
    // object plays a clip past the event (or FireEvent names it). The handler takes nothing or the event
    // (for its parameters); several handlers of one name run in the order they were registered.
    template <class F>
    void RegisterAnimationEvent(std::string functionName, F handler) {
        if constexpr (std::is_invocable_v<F&, const AnimationEvent&>) {
            _animationEvents.emplace_back(std::move(functionName), std::move(handler));
        } else {
            static_assert(std::is_invocable_v<F&>, "an animation event handler takes nothing or the event");
            _animationEvents.emplace_back(std::move(functionName),
                                          [h = std::move(handler)](const AnimationEvent&) mutable { h(); });
        }
    }
    bool HasAnimationEvent(const std::string& functionName) const;
    // Calls this component's handlers of the event's name; false when it registered none.
    bool ReceiveAnimationEvent(const AnimationEvent& event);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause([[maybe_unused]] bool paused) {}
    virtual void OnApplicationFocus([[maybe_unused]] bool focused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTransformParentChanged() {}

    std::string ToString() const override;

protected:
    Component() = default;

private:
    friend class Engine;
    friend class Destruction;
    friend class Hierarchy;
    friend class Lifecycle;
    friend class GameObject;
    friend class CoroutineScheduler;
    friend class detail::BehaviourList;

    void ScheduleInvoke(std::string methodName, float seconds, std::function<void()> call);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _enableDelivered = false; // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    // What the component's class overrides: one table per class, kept for the run of the program.
    const detail::ComponentTraits* _traits = &detail::kDefaultTraits;
    int _updateSlot = -1, _lateSlot = -1, _fixedSlot = -1;
    std::vector<std::shared_ptr<detail::RoutineState>> _routines;
    std::unique_ptr<rt::CancellationTokenSource> _destroySource;
    std::vector<std::pair<std::string, std::function<void(const AnimationEvent&)>>> _animationEvents;
};

namespace detail {
template <class M>
struct MemberClass;
template <class C>
struct MemberClass<void (C::*)()> {
    using type = C;
};
// The routines pass runs the delayed calls that are due (Engine::StepRoutines).
void RunDueDelayedCalls();
} // namespace detail

template <auto Method>
void Component::Invoke(float seconds) {
    using C = typename detail::MemberClass<decltype(Method)>::type;
    static_assert(std::is_base_of_v<Component, C>, "a delayed call names a method of a component");
    auto* self = static_cast<C*>(this);
    ScheduleInvoke(std::string(rt::detail::MemberName<Method>()), seconds, [self] { (self->*Method)(); });
}

namespace detail {
void ReportCallbackFailure(const std::exception_ptr& error, const std::type_info& type, const char* callback);

// Runs one lifecycle callback of a component of that type, logging what escapes it.
template <class F>
void InvokeCallback(const std::type_info& type, const char* callback, F&& call) {
    try {
        call();
    } catch (...) {
        ReportCallbackFailure(std::current_exception(), type, callback);
    }
}
template <class F>
void InvokeCallback(Component* component, const char* callback, F&& call) {
    // The type is taken first: the callback may destroy its own component.
    InvokeCallback(typeid(*component), callback, std::forward<F>(call));
}

template <class T>
ComponentTraits TraitsOf() {
    ComponentTraits traits;
    if constexpr (requires { T::DefaultExecutionOrder; }) traits.executionOrder = T::DefaultExecutionOrder;
    // An override has the type "member of T (or of an intermediate base)"; an inherited no-op keeps the
    // type "member of Component". Overrides the engine cannot see (private ones) count as present. An
    // object made by AddComponent<T> is a T, so its override is called by name, not through the object.
    if constexpr (requires { &T::Update; }) {
        traits.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        traits.updateCall = [](Component* c) {
            InvokeCallback(typeid(T), "Update", [c] { static_cast<T*>(c)->T::Update(); });
        };
    }
    if constexpr (requires { &T::LateUpdate; }) {
        traits.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        traits.lateUpdateCall = [](Component* c) {
            InvokeCallback(typeid(T), "LateUpdate", [c] { static_cast<T*>(c)->T::LateUpdate(); });
        };
    }
    if constexpr (requires { &T::FixedUpdate; }) {
        traits.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
        traits.fixedUpdateCall = [](Component* c) {
            InvokeCallback(typeid(T), "FixedUpdate", [c] { static_cast<T*>(c)->T::FixedUpdate(); });
        };
    }
    return traits;
}

// Hands a new component to the engine (which owns it) and attaches it to the object.
void AdoptComponent(GameObject* object, std::unique_ptr<Component> component, const ComponentTraits& traits);
// The root objects of every loaded scene, the persistent scene last.
std::vector<GameObject*> LoadedRootObjects();
void AssertMainThread(const char* operation);
// Hierarchy steps for the templates below, which must not need Transform's definition.
int ChildCount(const GameObject* object);
GameObject* ChildAt(const GameObject* object, int index);
GameObject* ParentOf(const GameObject* object);
} // namespace detail

} // namespace engine

namespace engine {

template <class T>
    requires std::is_base_of_v<Component, T>
T* GameObject::AddComponent() {
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one transform, made with it");
    auto owned = std::make_unique<T>();
    T* component = owned.get();
    static const detail::ComponentTraits traits = detail::TraitsOf<T>();
    detail::AdoptComponent(this, std::move(owned), traits);
    return component;
}

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : _components)
        if (auto* match = dynamic_cast<T*>(c)) return match;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> result;
    for (Component* c : _components)
        if (auto* match = dynamic_cast<T*>(c)) result.push_back(match);
    return result;
}

namespace detail {
template <class T, class F>
void VisitDepthFirst(const GameObject* object, bool includeInactive, F&& visit) {
    if (!includeInactive && !object->activeInHierarchy()) return;
    if (!visit(object)) return;
    int count = ChildCount(object);
    for (int i = 0; i < count; ++i) VisitDepthFirst<T>(ChildAt(object, i), includeInactive, visit);
}
} // namespace detail

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    detail::VisitDepthFirst<T>(this, includeInactive, [&](const GameObject* o) {
        if (!found) found = o->GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> result;
    detail::VisitDepthFirst<T>(this, includeInactive, [&](const GameObject* o) {
        for (Component* c : o->_components)
            if (auto* match = dynamic_cast<T*>(c)) result.push_back(match);
        return true;
    });
    return result;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = detail::ParentOf(o)) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        if (auto* match = o->GetComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent(bool includeInactive) const {
    std::vector<T*> result;
    for (const GameObject* o = this; o; o = detail::ParentOf(o)) {
        if (!includeInactive && !o->activeInHierarchy()) continue;
        for (Component* c : o->_components)
            if (auto* match = dynamic_cast<T*>(c)) result.push_back(match);
    }
    return result;
}

template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> result;
    for (GameObject* root : detail::LoadedRootObjects()) {
        detail::VisitDepthFirst<T>(root, includeInactive, [&](const GameObject* o) {
            if constexpr (std::is_same_v<T, GameObject>) {
                result.push_back(const_cast<GameObject*>(o));
            } else {
                for (Component* c : o->components())
                    if (auto* match = dynamic_cast<T*>(c)) result.push_back(match);
            }
            return true;
        });
    }
    return result;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    for (GameObject* root : detail::LoadedRootObjects()) {
        detail::VisitDepthFirst<T>(root, includeInactive, [&](const GameObject* o) {
            if (found) return false;
            if constexpr (std::is_same_v<T, GameObject>) {
                found = const_cast<GameObject*>(o);
            } else {
                found = o->GetComponent<T>();
            }
            return found == nullptr;
        });
        if (found) break;
    }
    return found;
}

} // namespace engine

// Transform derives from Component; included last so that either header may come first.
#include "engine/Transform.h"
