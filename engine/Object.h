#pragma once
// The base of every engine object: scene objects, components and assets. An object has an instance id
// (unique within one engine run), a name and hide flags, and is owned by the engine until destroyed.
#include "engine/HideFlags.h"
#include "engine/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Prefab;
class Transform;

class Object : public rt::HasLiveness {
public:
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return _instanceId; }
    virtual const std::string& name() const { return _name; }
    virtual void SetName(std::string name) { _name = std::move(name); }
    HideFlags hideFlags() const { return _hideFlags; }
    void SetHideFlags(HideFlags flags) { _hideFlags = flags; }
    // Destroy was called (the object still works until the end of the frame).
    bool IsDestroyRequested() const { return _destroyRequested; }
    // The destroy sequence has begun (its callbacks are running or done).
    bool IsDestroying() const { return _destroying; }
    virtual std::string ToString() const;

    // Destroys the object at the end of the current frame, or after t seconds of scaled time. A game
    // object takes its components and children with it. Null does nothing.
    static void Destroy(Object* object, float t = 0.0f);
    // Destroys the object now, with its callbacks.
    static void DestroyImmediate(Object* object);
    // Moves a root game object (or the object of a component) into the persistent scene.
    static void DontDestroyOnLoad(Object* object);
    // Builds a registered template under the parent, keeping its local placement; null when the
    // template is unknown (an error line says so).
    static GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& prefabName, Transform* parent = nullptr);

    // The first / all objects of type T in the loaded scenes (persistent scene included), in scene order
    // then hierarchy order. T is GameObject, a component class, a base or an interface. Without
    // includeInactive only active game objects (and the components on them) count. Defined in
    // Component.h.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    std::shared_ptr<detail::ObjectSlot> Slot() const { return _slot; }
    // The slot that delegates bound to this object keep: dead once the object is freed.
    std::shared_ptr<const rt::LivenessSlot> Liveness() const override { return _slot; }

protected:
    Object();

private:
    friend class Engine;
    friend class Destruction;
    friend class Hierarchy;
    friend class Lifecycle;
    friend class ObjectRegistry;
    int _instanceId = 0;
    std::string _name;
    HideFlags _hideFlags = HideFlags::None;
    bool _destroyRequested = false;
    bool _destroying = false;
    std::shared_ptr<detail::ObjectSlot> _slot;
};

template <class T>
Ref<T>::Ref(T* object) : _slot(object ? static_cast<const Object*>(object)->Slot() : nullptr) {}

} // namespace engine
