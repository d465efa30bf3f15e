/*
 * Passes particle callbacks on to the wired events. Each callback reads its switch when it
 * arrives, so a switch changed at run time counts from the next notification. Start checks the
 * setup once and changes nothing.
 */
#include "SharedSDK/Scripts/Helper/ParticleSystemEventTrampoline.h"

#include "engine/Console.h"

namespace SharedSDK::Scripts::Helper {

void ParticleSystemEventTrampoline::Start() {
    if (!ownParticleSystem) {
        engine::Console::LogError("No ParticleSystem assigned to ParticleSystemEventTrampoline", this);
        // Leaves early because the checks below read through the reference.
        return;
    }
    // The two checks are independent, so one start can log both errors. A switch that is off
    // silences its check.
    if (particleCollisionEvent && !ownParticleSystem->collision.sendCollisionMessages)
        engine::Console::LogError("ParticleSystemEventTrampoline: ParticleSystem has collision messages disabled", this);
    if (stoppedEvent && ownParticleSystem->main.stopAction != engine::ParticleSystemStopAction::Callback)
        engine::Console::LogError("ParticleSystemEventTrampoline: ParticleSystem does not have stop action set to callback",
                                  this);
}

void ParticleSystemEventTrampoline::OnParticleCollision(engine::GameObject* other) {
    if (particleCollisionEvent) onParticleCollision.Raise(other);
}

void ParticleSystemEventTrampoline::OnParticleTrigger() {
    if (particleTriggerEvent) onParticleTrigger.Raise();
}

void ParticleSystemEventTrampoline::OnParticleSystemStopped() {
    if (stoppedEvent) onParticleSystemStopped.Raise();
}

} // namespace SharedSDK::Scripts::Helper
