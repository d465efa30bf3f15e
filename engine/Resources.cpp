/*
 * Turns resource paths into engine-owned assets and registered templates. A load checks the path,
 * then tries the cache, the assets registered in code and finally a file below the root; the new
 * object is adopted by the engine, cached and enabled, in that order. Path mistakes throw to the
 * caller, while failures inside factories, parsing or enabling are logged. The cache, root and
 * type tables belong to the current engine and are reached through Store(), on the main thread.
 * Asynchronous loads check the path at once and run the same load later.
 */
#include "engine/Resources.h"

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/TemplateRegistry.h"
#include "engine/ResourceStore.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

namespace {
ResourceStore& Store() {
    detail::AssertMainThread("Resources");
    return Engine::Current().resources(detail::Key());
}

// Callers rely on this never returning: the checks after a rejected one assume that it passed.
[[noreturn]] void Reject(const std::string& path, const std::string& reason) {
    throw rt::ArgumentException("The resource path '" + path + "' is not allowed: " + reason + ".", "path");
}

// Rejects anything but plain relative names below the root.
void CheckShape(const std::string& path) {
    // Comes first because front() below needs a non-empty string.
    if (path.empty()) Reject(path, "it is empty");
    // Unsigned, so that the bytes of non-ASCII UTF-8 names are not negative and taken for control
    // characters.
    for (unsigned char ch : path) {
        if (ch < 0x20 || ch == 0x7f) Reject(path, "it contains a control character");
        if (ch == '\\') Reject(path, "it contains a backslash");
        if (ch == ':') Reject(path, "it contains a colon");
    }
    if (path.front() == '/') Reject(path, "it is absolute");
    // A doubled or trailing slash shows up here as an empty part.
    for (const auto& part : rt::Split(path, '/')) {
        if (part.empty()) Reject(path, "it has an empty part");
        if (part == "." || part == "..") Reject(path, "it names '" + part + "'");
    }
}

// Compares resolved paths part by part, not as text, so a sibling such as "Resources2" does not
// count as inside "Resources". Links are followed, and a file that does not exist yet can still be
// checked. If either path cannot be resolved, the answer is no.
bool IsInside(const fs::path& root, const fs::path& file) {
    std::error_code ec;
    fs::path canonicalRoot = fs::weakly_canonical(root, ec);
    if (ec) return false;
    fs::path canonicalFile = fs::weakly_canonical(file, ec);
    if (ec) return false;
    auto r = canonicalRoot.begin(), f = canonicalFile.begin();
    for (; r != canonicalRoot.end(); ++r, ++f) {
        if (r->empty()) continue; // a trailing separator
        if (f == canonicalFile.end() || *r != *f) return false;
    }
    return true;
}

std::string LastPart(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Returns false and leaves the text alone when the path is missing, is not a regular file or
// cannot be opened. Binary mode keeps the bytes as they are on disk.
bool ReadFile(const fs::path& file, std::string& text) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}
} // namespace

fs::path Resources::Root() { return Store().root; }
// Assets already in the cache stay there and are still returned for their paths; only later file
// reads use the new root.
void Resources::SetRoot(const fs::path& root) { Store().root = root; }

// The shape check works on the text alone; the second check follows links, which the text cannot
// reveal. The extension is appended, so a dot within the name stays part of it.
fs::path Resources::FileFor(const std::string& path, const std::string& extension) {
    CheckShape(path);
    fs::path root = Store().root;
    fs::path file = root / (path + extension);
    if (!IsInside(root, file)) Reject(path, "it leads outside the resources folder");
    return file;
}

// Replaces an earlier factory for the path, but an asset already loaded under it keeps being
// returned until it is unloaded.
void Resources::RegisterAsset(const std::string& path, Factory factory) {
    CheckShape(path);
    Store().registered[path] = std::move(factory);
}

void Resources::RegisterTypeFactory(const std::type_info& type, const std::string& fullName, Factory factory) {
    auto& store = Store();
    // Load registers its class on each call, so repeats must be cheap and change nothing.
    if (store.nameOfType.count(std::type_index(type))) return;
    store.nameOfType[std::type_index(type)] = fullName;
    store.typesByName[fullName] = factory;
    store.typesByName.emplace(rt::SimpleName(fullName), std::move(factory)); // the first class of a simple name keeps it
}

void Resources::UnloadAsset(Object* asset) {
    if (!asset) return;
    auto& store = Store();
    // Removes each path that leads to this asset and also sweeps out entries whose asset was
    // destroyed elsewhere.
    std::erase_if(store.loaded, [&](auto& entry) { return entry.second.Get() == asset || !entry.second; });
    // Runs even if the asset was not in the cache.
    Object::DestroyImmediate(asset);
}

// Returns null when nothing is found or loading fails. The result may be of another class than the
// one asked for: the type only picks the text branch or the fallback factory, and Load does the
// final cast.
Object* Resources::LoadObject(const std::string& path, const std::type_info& type) {
    auto& store = Store();
    CheckShape(path);
    if (auto it = store.loaded.find(path); it != store.loaded.end()) {
        // An entry whose asset was destroyed without UnloadAsset reads null; it is dropped and the
        // asset is loaded afresh.
        if (Object* cached = it->second.Get()) return cached;
        store.loaded.erase(it);
    }
    std::unique_ptr<Object> asset;
    if (auto it = store.registered.find(path); it != store.registered.end()) {
        try {
            asset = it->second();
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "registered asset " + path);
            return nullptr;
        }
    } else if (type == typeid(TextAsset)) {
        std::string text;
        // The first extension that exists wins, so a .json file hides a .txt file of the same
        // name.
        for (const char* extension : {".json", ".txt", ".bytes"}) {
            if (ReadFile(FileFor(path, extension), text)) {
                asset = std::make_unique<TextAsset>(text);
                break;
            }
        }
    } else {
        std::string text;
        // A missing file gives null without a log line, unlike a file that is there but broken.
        if (!ReadFile(FileFor(path, ".json"), text)) return nullptr;
        auto parsed = rt::ParseJson<nlohmann::json>(text);
        if (!parsed) {
            Console::LogError("Resources: the asset '" + path + "' is not valid JSON.");
            return nullptr;
        }
        nlohmann::json data = std::move(*parsed);
        std::string typeName;
        if (data.is_object()) {
            if (auto t = data.find("$type"); t != data.end() && t->is_string()) typeName = t->get<std::string>();
            // Removed so that Deserialize sees only the asset's own fields. Inside the object
            // check because erasing by key throws on other JSON values.
            data.erase("$type");
        }
        const Factory* factory = nullptr;
        if (!typeName.empty()) {
            auto it = store.typesByName.find(typeName);
            if (it == store.typesByName.end()) {
                Console::LogError("Resources: the asset '" + path + "' names the unknown type '" + typeName + "'.");
                return nullptr;
            }
            factory = &it->second;
        } else if (auto name = store.nameOfType.find(std::type_index(type)); name != store.nameOfType.end()) {
            factory = &store.typesByName[name->second];
        }
        if (!factory) return nullptr;
        try {
            asset = (*factory)();
            // If this throws, the half-filled asset is freed by its unique_ptr and never reaches
            // the cache.
            if (auto* scriptable = dynamic_cast<ScriptableObject*>(asset.get())) scriptable->Deserialize(data);
        } catch (...) {
            Console::LogException(std::current_exception(), nullptr, "loading the asset " + path);
            return nullptr;
        }
    }
    if (!asset) return nullptr;
    Object* object = detail::AdoptAsset(std::move(asset), LastPart(path));
    // Cached before it is enabled, so an OnEnable that loads the same path gets this object
    // instead of starting a second load.
    store.loaded[path] = Ref<Object>(object);
    if (auto* scriptable = dynamic_cast<ScriptableObject*>(object)) detail::EnableAsset(scriptable);
    return object;
}

std::shared_ptr<ResourceRequest> Resources::LoadObjectAsync(const std::string& path, const std::type_info& type) {
    // Checked here so that a bad path throws at the call, not in a later frame.
    CheckShape(path);
    auto request = std::make_shared<ResourceRequest>();
    request->_path = path;
    // A type_info lives as long as the program, so keeping its address for the later load is fine.
    const std::type_info* t = &type;
    request->_load = [t](const std::string& p) { return LoadObject(p, *t); };
    Engine::Current().StartOperation(request);
    return request;
}

// An exception from OnEnable ends here, so the asset stays loaded and the caller still gets it.
void detail::EnableAsset(ScriptableObject* asset) {
    try {
        asset->OnEnable();
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "enabling the asset " + asset->name());
    }
}

// Does the whole load in one step and reports completion even on failure, which leaves the asset
// null.
bool ResourceRequest::Advance() {
    try {
        _asset = Ref<Object>(_load(_path));
    } catch (...) {
        Console::LogException(std::current_exception(), nullptr, "loading the asset " + _path);
    }
    return true;
}

} // namespace engine

namespace engine {

Prefab Resources::LoadTemplate(const std::string& path) {
    CheckShape(path);
    return Engine::Current().templates(detail::Key()).IsPrefabRegistered(path) ? Prefab(path) : Prefab();
}

// An empty folder gives an empty prefix, which matches all named templates.
std::vector<Prefab> Resources::LoadAllTemplates(const std::string& folder) {
    std::string prefix;
    if (!folder.empty()) {
        CheckShape(folder);
        // The slash keeps "Prefabs" from also matching "PrefabsOther/Thing".
        prefix = folder + "/";
    }
    std::vector<Prefab> result;
    for (const auto& name : Engine::Current().templates(detail::Key()).PrefabNames())
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0) result.emplace_back(name);
    return result;
}

} // namespace engine
