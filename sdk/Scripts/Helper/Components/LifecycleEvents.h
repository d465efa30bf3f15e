#pragma once
// Editor-bound events for the object's enable and disable, raised delayFrames frames later (at once for
// 0 or less), and for its particle system stopping. The delayed raise runs on the navigation package's
// persistent routine host, so it still comes when the object is being switched off.
#include "engine/Component.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper::Components {

class LifecycleEvents : public engine::Component, public engine::ParticleSystemMessages {
public:
    // Editor fields.
    int delayFrames = 0;
    rt::Event<> onEnable;
    rt::Event<> onDisable;
    rt::Event<> onParticleSystemStopped;

    void OnEnable() override;
    void OnDisable() override;
    void OnParticleSystemStopped() override { onParticleSystemStopped.Raise(); }

private:
    void RaiseLater(bool enabled);
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::LifecycleEvents, "VantorSDK.Scripts.Helper.Components.LifecycleEvents")
