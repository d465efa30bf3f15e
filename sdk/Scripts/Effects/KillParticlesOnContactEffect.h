#pragma once
// Sits on the object of a particle system whose particles die when they enter one of its trigger
// colliders: each frame with entering particles it kills them, raises onParticleKilled and may emit from
// a second system (once per frame, or once per particle). When the system stops (stop action Callback)
// it raises onPsToKillStopped.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::Effects {

class KillParticlesOnContactEffect : public engine::Component, public engine::ParticleSystemMessages {
public:
    // Editor-set.
    engine::Ref<engine::ParticleSystem> psToKill;
    rt::Event<> onPsToKillStopped;
    rt::Event<> onParticleKilled;
    engine::Ref<engine::ParticleSystem> psToEmit;
    int numEmittedParticles = 1;
    bool limitOneBurstPerFrame = true;

    void OnParticleTrigger() override;
    void OnParticleSystemStopped() override;

private:
    std::vector<engine::ParticleSystem::Particle> _particles;
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::KillParticlesOnContactEffect,
             "VantorSDK.Scripts.Effects.KillParticlesOnContactEffect")
