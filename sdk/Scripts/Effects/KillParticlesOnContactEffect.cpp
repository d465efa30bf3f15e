/*
 * Handles the trigger message by fetching the entering particles into a reused buffer and handing
 * that buffer back empty. The count is taken before the buffer is cleared, since it later decides
 * whether to raise the event and how many bursts to emit.
 */
#include "sdk/Scripts/Effects/KillParticlesOnContactEffect.h"

namespace VantorSDK::Scripts::Effects {

using engine::ParticleSystemTriggerEventType;

void KillParticlesOnContactEffect::OnParticleTrigger() {
    if (!psToKill) return;
    const int entered = psToKill->GetTriggerParticles(ParticleSystemTriggerEventType::Enter, _particles);
    // Written back emptied: the entering particles die.
    _particles.clear();
    psToKill->SetTriggerParticles(ParticleSystemTriggerEventType::Enter, _particles);
    if (entered == 0) return;
    onParticleKilled.Raise();
    if (!psToEmit) return;
    const int bursts = limitOneBurstPerFrame ? 1 : entered;
    for (int i = 0; i < bursts; ++i) psToEmit->Emit(numEmittedParticles);
}

void KillParticlesOnContactEffect::OnParticleSystemStopped() { onPsToKillStopped.Raise(); }

} // namespace VantorSDK::Scripts::Effects
