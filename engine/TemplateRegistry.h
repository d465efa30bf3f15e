#pragma once
// The templates (prefabs) of one engine: builders by name, and their instantiation with wakes held
// back until the copy is whole. Engine-internal; code uses Prefab and Object::Instantiate.
#include "engine/Prefab.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

class TemplateRegistry {
public:
    explicit TemplateRegistry(Engine& engine) : _engine(engine) {}
    TemplateRegistry(const TemplateRegistry&) = delete;
    TemplateRegistry& operator=(const TemplateRegistry&) = delete;

    // Registers (or replaces) a template's builder.
    void RegisterPrefab(const std::string& name, Prefab::Builder builder) { _prefabs[name] = std::move(builder); }
    bool IsPrefabRegistered(const std::string& name) const { return _prefabs.count(name) != 0; }
    // The registered template names, in name order (templates by resource path live under their paths).
    std::vector<std::string> PrefabNames() const;
    // Null, with an error line, when the template is unknown.
    GameObject* Instantiate(const Prefab& prefab, Transform* parent);

private:
    Engine& _engine;
    std::map<std::string, Prefab::Builder> _prefabs;
};

} // namespace engine
