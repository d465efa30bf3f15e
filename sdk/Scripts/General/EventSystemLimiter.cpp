/*
 * Keeps a shared list of event systems in order of waking and switches on just the first live one.
 * Awake adds to the list and subscribes to scene changes, OnEnable applies the rule, and OnDestroy
 * undoes the registration and applies it again.
 */
#include "sdk/Scripts/General/EventSystemLimiter.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

#include <algorithm>

namespace VantorSDK::Scripts::General {

void EventSystemLimiter::EnsureOneActive() {
    bool first = true;
    for (const auto& system : *EventSystems) {
        // A dead entry does not use up the first place: for dead, A, B, it is A that is enabled
        // and B disabled.
        if (!system) continue;
        system->SetEnabled(first);
        first = false;
    }
}

void EventSystemLimiter::Awake() {
    _mySystem = gameObject()->GetComponent<engine::EventSystem>();
    if (!_mySystem) {
        engine::Console::LogWarning("EventSystemLimiter has no attached EventSystem", this);
        // Only this component goes, not its object. _registered stays false, so OnDestroy leaves
        // the list alone.
        engine::Object::Destroy(this);
        return;
    }
    EventSystems->push_back(_mySystem);
    _onSceneLoaded = engine::SceneManager::sceneLoaded().Subscribe(
        rt::Delegate<engine::Scene, engine::LoadSceneMode>::WithKey(
            this, 1, [](engine::Scene, engine::LoadSceneMode) { EnsureOneActive(); }, "EnsureOneActive"));
    _onSceneUnloaded = engine::SceneManager::sceneUnloaded().Subscribe(
        rt::Delegate<engine::Scene>::WithKey(this, 2, [](engine::Scene) { EnsureOneActive(); }, "EnsureOneActive"));
    _registered = true;
}

void EventSystemLimiter::OnEnable() { EnsureOneActive(); }

void EventSystemLimiter::OnDestroy() {
    if (!_registered) return;
    auto& systems = *EventSystems;
    // Dead entries are swept out as well, which covers a system destroyed before its limiter.
    systems.erase(std::remove_if(systems.begin(), systems.end(),
                                 [this](const auto& system) { return !system || system == _mySystem; }),
                  systems.end());
    _onSceneLoaded.Reset();
    _onSceneUnloaded.Reset();
    _registered = false;
    // Must follow the removal, or the departing system could be chosen again.
    EnsureOneActive();
}

} // namespace VantorSDK::Scripts::General
