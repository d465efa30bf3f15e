/*
 * Finds, creates, wakes and ends the one instance of each service type. Instance() goes to Create,
 * which adopts a component already in the scene or adds a new one; adding runs Awake, which
 * records, registers and reparents the instance and then creates its linked services. Destroying
 * the recorded instance after its wake, or quitting, sets a flag that makes Instance() yield null
 * from then on.
 */
#pragma once
// Definitions of Singleton<T>: they need RootSingleton complete. Included by RootSingleton.h.
#include "sdk/Scripts/General/SingletonDecl.h"

namespace VantorSDK::Scripts::General {

template <class T>
T* Singleton<T>::Instance() {
    if (engine::Application::isEditor() && !engine::Application::isPlaying()) {
        engine::Console::LogWarning("[Singleton] Instance '" + rt::TypeName<T>().FullName +
                                    "' null because not playing in editor");
        return nullptr;
    }
    if (_isShuttingDown) {
        engine::Console::LogWarning("[Singleton] Instance '" + rt::TypeName<T>().FullName +
                                    "' already destroyed (shutting down). Returning null.");
        return nullptr;
    }
    if (!_instance) Create();
    return _instance->Get();
}

template <class T>
void Singleton<T>::EnsureCreated() {
    if (!_instance) Create();
}

template <class T>
T* Singleton<T>::Create() {
    if (T* found = engine::Object::FindObjectOfType<T>()) {
        // A scene object that has not woken yet: its wake will find itself recorded.
        _instance = found;
        RootSingleton::template MakePersistent<T>(found);
        return found;
    }
    const std::string& fullName = rt::TypeName<T>().FullName;
    auto* object = engine::GameObject::Create(IsRootSingleton() ? std::string("Root Singleton Container")
                                                                : fullName + " (Singleton)");
    // Awake runs inside this call, so by the next line the component is either recorded,
    // registered and linked, or marked as a duplicate.
    T* added = object->template AddComponent<T>();
    // A duplicate is already being destroyed, so the recorded instance is returned in its place.
    if (added->IsDuplicate()) return _instance->Get();
    _instance = added;
    RootSingleton::template MakePersistent<T>(added);
    // The error does not undo the creation: the caller still gets the instance.
    if (!added->AllowCreationOnDemand()) {
        const std::string& name = rt::TypeName<T>().Name;
        engine::Console::LogError(name + " was created on demand, but its configuration indicates this is an error. "
                                         "Wait for it to exist (with " +
                                  name + ".IsCreated) or rework your logic");
    }
    return added;
}

template <class T>
void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (_instance && _instance->Get() != self) {
        _isDuplicate = true;
        if constexpr (IsRootSingleton())
            engine::Console::Log("destroying duplicate root singleton " + gameObject()->name());
        engine::Object::Destroy(gameObject());
        // Leaves _wasInitialized false, so the later OnDestroy neither unregisters this object nor
        // shuts the type down.
        return;
    }
    if constexpr (IsRootSingleton()) RootSingleton::template MakePersistent<RootSingleton>(self);
    // Recorded before the linked services are made, so one that reads this type while waking gets
    // this object and not a second one.
    _instance = self;
    _wasInitialized = true;
    // The key is Singleton<T>, not T, and OnDestroy has to use the same one. RegisterAsService
    // must also answer the same both times, or an entry stays behind or the unregistering logs an
    // error.
    if (RegisterAsService()) RootSingleton::template RegisterService<Singleton<T>>(this);
    if (!detail::IsInPersistentScene(gameObject())) {
        engine::Console::Log("Making " + rt::TypeNameOf(*self).Name + " persistent");
        RootSingleton::template MakePersistent<T>(self);
    }
    RootSingleton::template CreateLinkedSingletonsFor<T>();
}

template <class T>
void Singleton<T>::OnApplicationQuit() {
    if (_instance->Get() == static_cast<T*>(this)) _isShuttingDown = true;
}

template <class T>
void Singleton<T>::OnDestroy() {
    // Only the recorded instance, once it has woken, ends the type here; a duplicate or a
    // component that never woke does not.
    if (_instance->Get() == static_cast<T*>(this) && _wasInitialized) {
        _isShuttingDown = true;
        if (RegisterAsService()) RootSingleton::template UnregisterService<Singleton<T>>(this);
    }
    engine::Console::Log("[Singleton] " + gameObject()->name() + " destroyed: " +
                         (_isShuttingDown ? "shut down" : "duplicate"));
}

template <class T>
template <class TService>
TService* Singleton<T>::ResolveService() const {
    TService* service = nullptr;
    RootSingleton::LocateService<TService>(service);
    return service;
}

} // namespace VantorSDK::Scripts::General
