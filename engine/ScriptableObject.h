#pragma once
// The base of configuration assets: objects that live outside scenes and are read from resource JSON.
// A concrete asset class reads its fields in Deserialize; Resources creates it by its type. Once an
// asset exists (loaded, with its fields read, or made by CreateInstance) the engine enables it: OnEnable.
#include "engine/Object.h"

#include <nlohmann/json.hpp>

namespace engine {

class Resources;

class ScriptableObject : public Object {
public:
    // Reads the asset's fields from its JSON (the file's object without the "$type" key). Failures
    // raised here fail the load (logged, the load gives null).
    virtual void Deserialize([[maybe_unused]] const nlohmann::json& data) {}
    // Called when the engine enables the asset; a failure escaping it is logged.
    virtual void OnEnable() {}
    // Creates an asset object owned by the engine (not loaded from a file).
    template <class T>
    static T* CreateInstance();

protected:
    ScriptableObject() = default;
};

class TextAsset final : public Object {
public:
    const std::string& text() const { return _text; }
    explicit TextAsset(std::string text = {}) : _text(std::move(text)) {}

private:
    friend class Resources;
    std::string _text;
};

namespace detail {
Object* AdoptAsset(std::unique_ptr<Object> asset, const std::string& name);
// Runs the asset's OnEnable, logging what escapes it.
void EnableAsset(ScriptableObject* asset);
}

template <class T>
T* ScriptableObject::CreateInstance() {
    auto owned = std::make_unique<T>();
    T* asset = owned.get();
    detail::AdoptAsset(std::move(owned), "");
    detail::EnableAsset(asset);
    return asset;
}

} // namespace engine
