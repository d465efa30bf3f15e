#pragma once
// A scene component that relays its particle system's notifications (collision, trigger, stopped) to
// editor-wired events, each behind its own switch.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Helper {

class ParticleSystemEventTrampoline : public engine::Component, public engine::ParticleSystemMessages {
public:
    // The particle system on this object whose notifications are relayed.
    engine::Ref<engine::ParticleSystem> ownParticleSystem;
    bool stoppedEvent = false;
    rt::Event<> onParticleSystemStopped;
    bool particleCollisionEvent = false;
    rt::Event<engine::GameObject*> onParticleCollision; // with the other object
    bool particleTriggerEvent = false;
    rt::Event<> onParticleTrigger;

    // Only reports settings of the particle system that would keep the switched-on events silent.
    void Start() override;

    // The particle system's notifications.
    void OnParticleCollision(engine::GameObject* other) override;
    void OnParticleTrigger() override;
    void OnParticleSystemStopped() override;
};

} // namespace SharedSDK::Scripts::Helper

RT_TYPE_NAME(SharedSDK::Scripts::Helper::ParticleSystemEventTrampoline,
             "SharedSDK.Scripts.Helper.ParticleSystemEventTrampoline")
