#pragma once
// Loads or instantiates an addressable template and hands back one of its components, with the checks
// every caller relies on: a reference (ArgumentNullException "assetReference"), a component type for
// the instantiate forms (InvalidOperationException "Can only instantiate Components"), the main thread,
// and a valid key (InvalidOperationException "assetReference.RuntimeKeyIsValid()"), in that order.
//
// The handle belongs to the caller, who releases it once; until then the object stays alive. A template
// without the component fails the operation with "Could not find component <type> in <key>".
#include "SharedSDK/Scripts/General/ThreadDetect.h"
#include "engine/Component.h"
#include "platform/addressables/Addressables.h"
#include "platform/addressables/AssetReference.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "runtime/TypeName.h"

#include <type_traits>

namespace VantorSDK::Scripts::AssetLoading {

class AddressableHelper {
public:
    template <class T>
    using Handle = platform::addressables::AsyncOperationHandle<T*>;
    using AssetReference = platform::addressables::AssetReference;

    AddressableHelper() = delete;

    // A component type loads the template and yields its T; any other type loads the asset as T.
    template <class T>
    static Handle<T> LoadAssetAsyncT(const AssetReference* assetReference) {
        CheckReference(assetReference);
        SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
        CheckKey(*assetReference);
        const std::string& key = assetReference->RuntimeKey();
        if constexpr (std::is_base_of_v<engine::Component, T>) {
            return ComponentOf<T>(platform::addressables::Addressables::LoadAssetAsync<engine::Object>(key), key, true);
        } else {
            return platform::addressables::Addressables::LoadAssetAsync<T>(key);
        }
    }

    template <class T>
    static Handle<T> InstantiateAsyncT(const AssetReference* assetReference, engine::Transform* parent,
                                       bool instantiateInWorldSpace) {
        CheckInstantiate<T>(assetReference);
        const std::string& key = assetReference->RuntimeKey();
        return ComponentOf<T>(platform::addressables::Addressables::InstantiateAsync(key, parent, instantiateInWorldSpace),
                              key, true);
    }

    template <class T>
    static Handle<T> InstantiateAsyncT(const AssetReference* assetReference, engine::Vector3 position,
                                       engine::Quaternion rotation, engine::Transform* parent) {
        CheckInstantiate<T>(assetReference);
        const std::string& key = assetReference->RuntimeKey();
        return ComponentOf<T>(platform::addressables::Addressables::InstantiateAsync(key, position, rotation, parent), key,
                              true);
    }

    // The component step: a chained operation that yields the T of the inner operation's object. The
    // caller's reference on the inner operation goes back at once (the chain keeps its own, so the
    // object lives as long as the chained handle). Without the component the chain fails when
    // requireComponent is set, and yields none otherwise.
    template <class T, class TObject>
    static Handle<T> ComponentOf(platform::addressables::AsyncOperationHandle<TObject*> inner, std::string key,
                                 bool requireComponent) {
        auto chain = platform::addressables::Addressables::CreateChainOperation<T*, TObject*>(
            inner, [key, requireComponent](platform::addressables::AsyncOperationHandle<TObject*> done) -> T* {
                auto* object = dynamic_cast<engine::GameObject*>(static_cast<engine::Object*>(done.Result()));
                T* component = object ? object->GetComponent<T>() : nullptr;
                if (!component && requireComponent)
                    throw rt::InvalidOperationException(
                        rt::Format("Could not find component {0} in {1}", rt::TypeName<T>().FullName, key));
                return component;
            });
        platform::addressables::Addressables::Release(inner);
        return chain;
    }

private:
    static void CheckReference(const AssetReference* assetReference) {
        if (!assetReference) throw rt::ArgumentNullException("assetReference");
    }
    static void CheckKey(const AssetReference& assetReference) {
        if (!assetReference.RuntimeKeyIsValid())
            throw rt::InvalidOperationException("assetReference.RuntimeKeyIsValid()");
    }
    template <class T>
    static void CheckInstantiate(const AssetReference* assetReference) {
        CheckReference(assetReference);
        if constexpr (!std::is_base_of_v<engine::Component, T>)
            throw rt::InvalidOperationException("Can only instantiate Components");
        SharedSDK::Scripts::General::ThreadDetect::ThrowIfNotMainThread();
        CheckKey(*assetReference);
    }
};

} // namespace VantorSDK::Scripts::AssetLoading

RT_TYPE_NAME(VantorSDK::Scripts::AssetLoading::AddressableHelper, "VantorSDK.Scripts.AssetLoading.AddressableHelper")
