/*
 * Builds copies of templates by running the builder stored under the template's name. Instantiate
 * brackets the builder with a begin and an end of deferred waking, and gives the copy its name and
 * template name before the wakes are let go.
 */
#include "engine/TemplateRegistry.h"

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/EngineAccess.h"
#include "engine/Lifecycle.h"

namespace engine {

std::vector<std::string> TemplateRegistry::PrefabNames() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : _prefabs) names.push_back(name);
    return names;
}

GameObject* TemplateRegistry::Instantiate(const Prefab& prefab, Transform* parent) {
    detail::AssertMainThread("Instantiate");
    auto it = _prefabs.find(prefab.name());
    if (it == _prefabs.end()) {
        Console::LogError("The template '" + prefab.name() + "' is not registered.");
        return nullptr;
    }
    auto builder = it->second; // the builder may register templates itself
    auto& lifecycle = _engine.lifecycle(detail::Key());
    lifecycle.BeginDeferredWake();
    GameObject* go = nullptr;
    try {
        go = builder(parent);
    } catch (...) {
        // The failure is logged, not passed on, so control still reaches EndDeferredWake and the
        // call returns null.
        Console::LogException(std::current_exception(), nullptr, "template " + prefab.name());
    }
    // Read again after the deferred wakes, since the copy may be destroyed while they run.
    Ref<GameObject> ref(go);
    if (go) {
        go->SetName(go->name() + "(Clone)");
        go->_templateName = prefab.name();
    }
    lifecycle.EndDeferredWake();
    return ref.Get();
}

} // namespace engine
