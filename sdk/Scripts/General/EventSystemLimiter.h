#pragma once
// Keeps one UI event system in charge when several scenes bring their own: every limiter registers the
// event system on its object, and EnsureOneActive enables the oldest registered one still alive and
// disables the rest. It runs when a limiter is enabled, after every scene load and unload, and when a
// registered limiter goes (its system leaves the list first, so the next oldest takes over). Main thread
// only.
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "engine/input/EventSystem.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::General {

class EventSystemLimiter : public engine::Component {
public:
    // The registered event systems, oldest first.
    static inline engine::RunStatic<std::vector<engine::Ref<engine::EventSystem>>> EventSystems;

    static void EnsureOneActive();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    bool Registered() const { return _registered; }

private:
    engine::Ref<engine::EventSystem> _mySystem;
    bool _registered = false;
    rt::Subscription _onSceneLoaded;
    rt::Subscription _onSceneUnloaded;
};

} // namespace VantorSDK::Scripts::General

RT_TYPE_NAME(VantorSDK::Scripts::General::EventSystemLimiter, "VantorSDK.Scripts.General.EventSystemLimiter")
