#pragma once
// An asset reference whose template must carry a TComponent: the editor-set field type for such
// templates. Its instantiations yield the TComponent (none, without failing, when the template lacks it).
#include "engine/GameObject.h"
#include "platform/addressables/AssetReference.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"

#include <string>

namespace VantorSDK::Scripts::AssetLoading {

template <class TComponent>
class ComponentReference : public platform::addressables::AssetReference {
public:
    using Handle = platform::addressables::AsyncOperationHandle<TComponent*>;

    explicit ComponentReference(std::string guid) : platform::addressables::AssetReference(std::move(guid)) {}

    // A template object that carries a TComponent.
    bool ValidateAsset(engine::Object* obj) override {
        auto* object = dynamic_cast<engine::GameObject*>(obj);
        return object && object->GetComponent<TComponent>() != nullptr;
    }
    bool ValidateAsset(const std::string&) override { return false; }

    Handle InstantiateAsync(engine::Vector3 position, engine::Quaternion rotation, engine::Transform* parent = nullptr) const {
        return AddressableHelper::ComponentOf<TComponent>(AssetReference::InstantiateAsync(position, rotation, parent),
                                                          RuntimeKey(), false);
    }
    Handle InstantiateAsync(engine::Transform* parent = nullptr, bool instantiateInWorldSpace = false) const {
        return AddressableHelper::ComponentOf<TComponent>(AssetReference::InstantiateAsync(parent, instantiateInWorldSpace),
                                                          RuntimeKey(), false);
    }

    // Instantiates under a hidden inactive holder, so the object is created inactive and comes to life
    // only under its final parent; the holder goes once the instantiation succeeded.
    Handle InstantiateAsyncWithInactive(engine::Transform* parent, bool instantiateInWorldSpace) const {
        using platform::addressables::Addressables;
        using platform::addressables::AsyncOperationHandle;
        engine::GameObject* holder = engine::GameObject::Create("inactive");
        holder->SetActive(false);
        engine::Object::DontDestroyOnLoad(holder);
        engine::Ref<engine::GameObject> holderRef(holder);
        engine::Ref<engine::Transform> parentRef(parent);
        auto inner = AssetReference::InstantiateAsync(holder->transform(), instantiateInWorldSpace);
        auto moved = Addressables::CreateChainOperation<engine::GameObject*, engine::GameObject*>(
            inner, [holderRef, parentRef, instantiateInWorldSpace](AsyncOperationHandle<engine::GameObject*> done) {
                engine::GameObject* object = done.Result();
                if (object) object->transform()->SetParent(parentRef.Get(), instantiateInWorldSpace);
                if (holderRef) engine::Object::Destroy(holderRef.Get());
                return object;
            });
        Addressables::Release(inner);
        return AddressableHelper::ComponentOf<TComponent>(moved, RuntimeKey(), false);
    }

    // Destroys the instance whose component the handle yielded (the package's instance release).
    void ReleaseInstance(const Handle& handle) const {
        if (!handle.IsValid()) return;
        if (TComponent* component = handle.Result())
            platform::addressables::Addressables::ReleaseInstance(component->gameObject());
    }
};

} // namespace VantorSDK::Scripts::AssetLoading
