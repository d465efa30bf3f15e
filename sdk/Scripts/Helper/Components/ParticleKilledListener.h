#pragma once
// Turns particle collisions into one editor-bound event per collider hit: the number of particles that
// hit it, then the collider's instance id. Uses this object's particle system, or else the other
// object's (when this object is the one hit).
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <map>
#include <vector>

namespace VantorSDK::Scripts::Helper::Components {

class ParticleKilledListener : public engine::Component, public engine::ParticleSystemMessages {
public:
    rt::Event<int, int> onParticleCollision;

    void Awake() override;
    void OnParticleCollision(engine::GameObject* other) override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
    bool _isParticleSystem = false;
    // Shared by every listener of the run, as the engine pools them.
    static inline engine::RunStatic<std::vector<engine::ParticleCollisionEvent>> _collisionEvents;
    static inline engine::RunStatic<std::map<int, int>> _countsPerCollider;
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::ParticleKilledListener,
             "VantorSDK.Scripts.Helper.Components.ParticleKilledListener")
