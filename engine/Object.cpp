/*
 * Gives each object its liveness slot and forwards the static calls to the part of the current
 * engine that does the work: destruction, hierarchy or templates. Prefab's registration functions
 * are here as well, since they use the same template registry as Instantiate.
 */
#include "engine/Object.h"

#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/TemplateRegistry.h"
#include "engine/Destruction.h"
#include "engine/Hierarchy.h"
#include "engine/Prefab.h"
#include "runtime/TypeName.h"

namespace engine {

// The instance id stays 0 until ObjectRegistry::Adopt assigns one.
Object::Object() : _slot(std::make_shared<detail::ObjectSlot>()) { _slot->object = this; }

Object::~Object() {
    // The slot is shared and can outlive the object. Clearing its pointer tells the remaining
    // holders that the object is gone. This base destructor runs after the derived ones, so the
    // slot still points here during theirs.
    if (_slot) _slot->object = nullptr;
}

std::string Object::ToString() const { return _name + " (" + rt::TypeNameOf(*this).FullName + ")"; }

void Object::Destroy(Object* object, float t) {
    if (!object) return;
    Engine::Current().destruction(detail::Key()).Destroy(object, t);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    Engine::Current().destruction(detail::Key()).DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) { Engine::Current().hierarchy(detail::Key()).DontDestroyOnLoad(object); }

GameObject* Object::Instantiate(const Prefab& prefab, Transform* parent) {
    return Engine::Current().templates(detail::Key()).Instantiate(prefab, parent);
}

GameObject* Object::Instantiate(const std::string& prefabName, Transform* parent) {
    return Engine::Current().templates(detail::Key()).Instantiate(Prefab(prefabName), parent);
}

Prefab Prefab::Register(const std::string& name, Builder builder) {
    Engine::Current().templates(detail::Key()).RegisterPrefab(name, std::move(builder));
    return Prefab(name);
}

bool Prefab::IsRegistered(const std::string& name) { return Engine::Current().templates(detail::Key()).IsPrefabRegistered(name); }

} // namespace engine
