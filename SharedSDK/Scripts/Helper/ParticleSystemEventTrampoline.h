#pragma once
// A scene component that relays its particle system's notifications (collision, trigger, stopped) to
// editor-wired events, each behind its own switch.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Helper {

class ParticleSystemEventTrampoline : public engine::Component {
public:
    // What the trampoline reads of its particle system: whether it sends collision messages and whether
    // its stop action is "callback". The engine has no particle system yet; its particle component is
    // meant to implement this (or to replace it).
    class IParticleSystem {
    public:
        virtual ~IParticleSystem() = default;
        virtual bool sendCollisionMessages() const = 0;
        virtual bool stopActionIsCallback() const = 0;
    };

    IParticleSystem* ownParticleSystem = nullptr;
    bool stoppedEvent = false;
    rt::Event<> onParticleSystemStopped;
    bool particleCollisionEvent = false;
    rt::Event<engine::GameObject*> onParticleCollision; // with the other object
    bool particleTriggerEvent = false;
    rt::Event<> onParticleTrigger;

    // Only reports settings of the particle system that would keep the switched-on events silent.
    void Start() override;

    // The particle system's notifications.
    void OnParticleCollision(engine::GameObject* other);
    void OnParticleTrigger();
    void OnParticleSystemStopped();
};

} // namespace SharedSDK::Scripts::Helper

RT_TYPE_NAME(SharedSDK::Scripts::Helper::ParticleSystemEventTrampoline,
             "SharedSDK.Scripts.Helper.ParticleSystemEventTrampoline")
