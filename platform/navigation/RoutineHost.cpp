/*
 * Creates one hidden host component on demand and forwards start and stop calls to it, so callers
 * need no component of their own to run a routine.
 */
#include "platform/navigation/RoutineHost.h"

#include "engine/GameObject.h"
#include "runtime/Exceptions.h"

namespace platform::navigation {

RoutineHost* RoutineHost::Instance() {
    if (auto* host = _instance->Get()) return host;
    auto* object = engine::GameObject::Create("NavigationRoutineHost");
    object->SetHideFlags(engine::HideFlags::HideAndDontSave);
    engine::Object::DontDestroyOnLoad(object);
    auto* host = object->AddComponent<RoutineHost>();
    _instance = host;
    return host;
}

engine::Coroutine RoutineHost::Start(engine::Routine routine) {
    if (!routine) throw rt::ArgumentNullException("routine");
    return Instance()->StartCoroutine(std::move(routine));
}

void RoutineHost::Stop(const engine::Coroutine& coroutine) {
    if (!coroutine) return;
    // Reads the reference directly rather than through Instance(), so that a stop does not create
    // a host.
    if (auto* host = _instance->Get()) host->StopCoroutine(coroutine);
}

} // namespace platform::navigation
