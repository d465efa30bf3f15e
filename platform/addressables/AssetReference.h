#pragma once
// A reference to one addressable asset by its key (the asset's id text), as editor fields hold them.
#include "platform/addressables/Addressables.h"

#include <string>

namespace platform::addressables {

class AssetReference {
public:
    AssetReference() = default;
    explicit AssetReference(std::string guid) : _guid(std::move(guid)) {}
    virtual ~AssetReference() = default;

    const std::string& AssetGUID() const { return _guid; }
    // The key the package looks the asset up by.
    const std::string& RuntimeKey() const { return _guid; }
    // Whether the reference names an asset at all.
    bool RuntimeKeyIsValid() const { return !_guid.empty(); }

    // Whether an asset may be assigned to this reference (the editor asks).
    virtual bool ValidateAsset(engine::Object* obj) { return obj != nullptr; }
    virtual bool ValidateAsset(const std::string& path) { return !path.empty(); }

    AsyncOperationHandle<engine::GameObject*> InstantiateAsync(engine::Transform* parent = nullptr,
                                                               bool instantiateInWorldSpace = false) const {
        return Addressables::InstantiateAsync(_guid, parent, instantiateInWorldSpace);
    }
    AsyncOperationHandle<engine::GameObject*> InstantiateAsync(engine::Vector3 position, engine::Quaternion rotation,
                                                               engine::Transform* parent = nullptr) const {
        return Addressables::InstantiateAsync(_guid, position, rotation, parent);
    }

private:
    std::string _guid;
};

} // namespace platform::addressables

RT_TYPE_NAME(platform::addressables::AssetReference, "Platform.Addressables.AssetReference")
