#pragma once
// Declarations of the service singletons; include Singleton.h to use them.
// Service singletons: components that exist once per type for the whole run, hung under the persistent
// root container and registered in its service registry.
//
// A service derives from Singleton<Itself>. Instance() finds or creates it; once the live instance is
// destroyed or the application quits, the type is shutting down for the rest of the run and Instance()
// yields null with a warning. Derived classes that override Awake or OnDestroy call the base first (or
// last, as they need).
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/SceneManager.h"
#include "engine/RunStatic.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

#include <string>
#include <type_traits>

namespace VantorSDK::Scripts::General {

class RootSingleton;

// What every Singleton<T> shares, whatever its T.
class SingletonBase : public engine::Component {
public:
    // Editor fields.
    bool moveToRoot = true;
    bool moveToOrigin = false;

    bool WasInitialized() const { return _wasInitialized; }
    bool MoveToRoot() const { return moveToRoot; }
    bool MoveToOrigin() const { return moveToOrigin; }

    virtual bool RegisterAsService() const { return true; }
    virtual bool AllowCreationOnDemand() const { return true; }

protected:
    bool _wasInitialized = false;
};

namespace detail {
// True when the object sits in the engine's persistent scene.
bool IsInPersistentScene(const engine::GameObject* object);
} // namespace detail

template <class T>
class Singleton : public SingletonBase {
public:
    // The live instance, created on demand; null while shutting down.
    static T* Instance();
    static T* GetInstance() { return Instance(); }
    // Whether a live instance exists; never creates one.
    static bool IsCreated() { return _instance->Get() != nullptr; }
    // Creates the instance when none exists.
    static void EnsureCreated();
    static bool IsShuttingDown() { return _isShuttingDown; }
    static constexpr bool IsRootSingleton() { return std::is_same_v<T, RootSingleton>; }

    template <class TService>
    TService* ResolveService() const;

    void Awake() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    // This object found another live instance at wake and is being destroyed.
    bool IsDuplicate() const { return _isDuplicate; }

protected:
    static T* Create();

    // The run's instance and its end.
    static inline engine::RunStatic<bool> _isShuttingDown{false};
    static inline engine::RunStatic<engine::Ref<T>> _instance;

private:
    bool _isDuplicate = false;
};

} // namespace VantorSDK::Scripts::General

