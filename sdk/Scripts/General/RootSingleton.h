/*
 * Registers live services and finds them by type or interface. An entry is filed under the type it
 * was registered with, but a lookup ignores that key and tests the entries with dynamic_cast, so a
 * service can be found by any public base it has. Lookups, registration, linked creation and
 * reparenting stop once the root is shutting down, while unregistering still works, so that
 * services destroyed late can leave.
 */
#pragma once
// The root container: the persistent object under which every service hangs, the type-keyed service
// registry, and the table of linked singletons.
#include "sdk/Scripts/General/SingletonDecl.h"

#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace VantorSDK::Scripts::General {

class RootSingleton final : public Singleton<RootSingleton> {
public:
    struct LinkedType {
        std::type_index type;
        std::string name;
        // Called for its side effect: reading the instance creates it when there is none.
        std::function<void()> readInstance;
    };

    template <class T>
    static void RegisterService(engine::Component* instance) {
        if (Singleton<RootSingleton>::IsShuttingDown()) return;
        ServiceList(std::type_index(typeid(T))).push_back(engine::Ref<engine::Component>(instance));
    }

    template <class T>
    static void UnregisterService(engine::Component* instance) {
        UnregisterService(std::type_index(typeid(T)), rt::TypeName<T>().Name, instance);
    }

    // Every registered service that is a T, in registration order.
    template <class T>
    static bool LocateServices(std::vector<T*>& services) {
        services.clear();
        if (Singleton<RootSingleton>::IsShuttingDown()) return false;
        // Goes key by key, so registrations under A, B and A again come out as A, A, B. An entry
        // whose reference yields null matches nothing.
        for (auto& [key, list] : Services())
            for (auto& entry : list)
                if (auto* match = dynamic_cast<T*>(entry.Get())) services.push_back(match);
        return !services.empty();
    }

    template <class T>
    static bool LocateService(T*& service) {
        std::vector<T*> services;
        service = nullptr;
        if (!LocateServices(services)) return false;
        // More than one match is logged but is not a failure: the first one in the walk is
        // returned.
        if (services.size() > 1)
            engine::Console::LogError("multiple services satisfy the same constraint '" + rt::TypeName<T>().Name + "'");
        service = services.front();
        return true;
    }

    // Stops at the first match and, unlike LocateService, reports no ambiguity.
    template <class T>
    static bool HasService() {
        if (Singleton<RootSingleton>::IsShuttingDown()) return false;
        for (auto& [key, list] : Services())
            for (auto& entry : list)
                if (dynamic_cast<T*>(entry.Get())) return true;
        return false;
    }

    template <class T>
    static void MakePersistent(T* instance);

    template <class T>
    static void CreateLinkedSingletonsFor() {
        CreateLinkedSingletonsFor(std::type_index(typeid(T)));
    }

    // The table of links: for each type, the types created when it wakes, in order. Built once.
    static const std::map<std::type_index, std::vector<LinkedType>>& LinkedSingletonList();
    // Rebuilds the table from the marks (after tests register or drop marks).
    static void RebuildLinkedSingletonList();

    using Registry = std::vector<std::pair<std::type_index, std::vector<engine::Ref<engine::Component>>>>;

private:
    // The templates above turn T into a type key and pass it to the overloads here.
    static Registry& Services();
    static std::vector<engine::Ref<engine::Component>>& ServiceList(std::type_index key);
    static void UnregisterService(std::type_index key, const std::string& name, engine::Component* instance);
    static void CreateLinkedSingletonsFor(std::type_index type);
    static void MoveUnderRoot(SingletonBase* instance);
    static void MakeRootPersistent(RootSingleton* root);
};

// Returns early for an object already in the persistent scene, so a second call, such as the one
// from Create after the wake, has no effect. The root takes its own branch, because treating it
// like a service would ask for the root while it is still being made.
template <class T>
void RootSingleton::MakePersistent(T* instance) {
    if (Singleton<RootSingleton>::IsShuttingDown() || !instance) return;
    if (detail::IsInPersistentScene(instance->gameObject())) return;
    if constexpr (std::is_same_v<T, RootSingleton>) {
        MakeRootPersistent(instance);
    } else {
        MoveUnderRoot(instance);
    }
}

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::RootSingleton, "VantorSDK.Scripts.General.RootSingleton")

#include "sdk/Scripts/General/SingletonImpl.h"
