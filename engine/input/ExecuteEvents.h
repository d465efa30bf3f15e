#pragma once
// Delivers one notification to the handlers on an object (every enabled component on an active object
// that implements the handler interface, in component order), or to the first object up the hierarchy
// that has such a handler. A handler's failure is logged and the others still run.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <functional>
#include <vector>

namespace engine {

namespace detail {
void ReportHandlerFailure(Component* component);
}

class ExecuteEvents {
public:
    template <class Handler>
    static bool CanHandle(const GameObject* object) {
        if (!object || !object->activeInHierarchy()) return false;
        for (Component* c : object->components())
            if (dynamic_cast<Handler*>(c) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // Runs call on every handler of the object; whether there was one.
    template <class Handler>
    static bool Execute(GameObject* object, const std::function<void(Handler&)>& call) {
        if (!CanHandle<Handler>(object)) return false;
        std::vector<Ref<Component>> targets;
        for (Component* c : object->components())
            if (dynamic_cast<Handler*>(c)) targets.emplace_back(c);
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            try {
                call(*dynamic_cast<Handler*>(c));
            } catch (...) {
                detail::ReportHandlerFailure(c);
            }
        }
        return true;
    }

    // The object itself or the first ancestor with a handler; null when none has one.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* object) {
        for (Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
            if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Executes on GetEventHandler's object; that object, or null.
    template <class Handler>
    static GameObject* ExecuteHierarchy(GameObject* root, const std::function<void(Handler&)>& call) {
        GameObject* target = GetEventHandler<Handler>(root);
        if (target) Execute<Handler>(target, call);
        return target;
    }
};

} // namespace engine
