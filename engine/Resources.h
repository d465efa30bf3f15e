#pragma once
// Assets by resource path: "Settings/Game" reads <root>/Settings/Game.json (text assets also .txt or
// .bytes), or an asset registered in code under that path. The root is assets/Resources (settable).
// Paths are relative, '/'-separated and never leave the root: absolute paths, "..", ".", empty parts,
// backslashes and control characters raise ArgumentException("path"), and so does a path that resolves
// (through links) outside the root.
//
// A JSON asset names its class with "$type" (full dotted name or simple name); without it the class
// asked for is used. Loading gives the engine-owned asset, the same object on every load until it is
// unloaded; a missing asset or one of another class gives null.
#include "engine/AsyncOperation.h"
#include "engine/Object.h"
#include "engine/Prefab.h"
#include "engine/ScriptableObject.h"
#include "runtime/TypeName.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class ResourceRequest final : public AsyncOperation {
public:
    // The loaded asset, null until done or when nothing was found.
    Object* asset() const { return _asset.Get(); }
    bool Advance() override;

private:
    friend class Resources;
    std::string _path;
    std::function<Object*(const std::string&)> _load;
    Ref<Object> _asset;
};

class Resources {
public:
    using Factory = std::function<std::unique_ptr<Object>()>;

    template <class T>
        requires std::is_base_of_v<Object, T>
    static T* Load(const std::string& path) {
        RegisterTypeOf<T>();
        return dynamic_cast<T*>(LoadObject(path, typeid(T)));
    }
    // Completes in the asynchronous-operation pass of the next frame.
    template <class T>
        requires std::is_base_of_v<Object, T>
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path) {
        RegisterTypeOf<T>();
        return LoadObjectAsync(path, typeid(T));
    }
    // Unloads a loaded asset (destroys it); the next load reads it again.
    static void UnloadAsset(Object* asset);

    // An asset made in code under a path; it wins over a file of the same path.
    static void RegisterAsset(const std::string& path, Factory factory);
    // A class that "$type" may name; Load<T> registers T itself.
    template <class T>
    static void RegisterType() {
        const auto& names = rt::TypeName<T>();
        RegisterTypeFactory(typeid(T), names.FullName, [] { return std::unique_ptr<Object>(new T()); });
    }

    // Templates by resource path: the template registered under "Prefabs/Alert" is the one that path
    // loads (an empty Prefab when none is; the path is checked like any resource path). LoadAllTemplates
    // gives every template registered under the folder or its subfolders, by path.
    static Prefab LoadTemplate(const std::string& path);
    static std::vector<Prefab> LoadAllTemplates(const std::string& folder);

    static std::filesystem::path Root();
    static void SetRoot(const std::filesystem::path& root);
    // The file a path reads (checked against the root); raises ArgumentException for bad paths.
    static std::filesystem::path FileFor(const std::string& path, const std::string& extension);

    static Object* LoadObject(const std::string& path, const std::type_info& type);
    static std::shared_ptr<ResourceRequest> LoadObjectAsync(const std::string& path, const std::type_info& type);

private:
    template <class T>
    static void RegisterTypeOf() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T> &&
                      (std::is_base_of_v<ScriptableObject, T> || std::is_same_v<T, TextAsset>))
            RegisterType<T>();
    }
    static void RegisterTypeFactory(const std::type_info& type, const std::string& fullName, Factory factory);
};

} // namespace engine
