#pragma once
// Emits particles from a particle system when an editor-wired event calls it.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Effects {

class EmitParticlesEffect : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> emittingParticleSystem;

    void Emit(int howMany) {
        if (emittingParticleSystem) emittingParticleSystem->Emit(howMany);
    }
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::EmitParticlesEffect, "VantorSDK.Scripts.Effects.EmitParticlesEffect")
