/*
 * Runs sweeps from a coroutine that asks Animate for one and then waits. Stopping or disabling
 * just clears canPlay: the coroutine keeps waking, but Animate refuses until PlayShine or OnEnable
 * sets the flag again.
 */
#include "sdk/Scripts/Effects/ButtonShine.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/YieldInstruction.h"
#include "engine/tweening/Tweens.h"
#include "sdk/Scripts/Effects/ShineSweep.h"

namespace VantorSDK::Scripts::Effects {

void ButtonShine::OnEnable() {
    canPlay = true;
    if (autoPlay) PlayShine();
}

void ButtonShine::PlayShine() {
    canPlay = true;
    if (gameObject()->activeInHierarchy()) StartCoroutine(Loop(engine::Ref<ButtonShine>(this)));
}

void ButtonShine::StopShine() { canPlay = false; }

void ButtonShine::OnDisable() { canPlay = false; }

void ButtonShine::OnDestroy() { engine::Tweens::Kill(this); }

engine::Routine ButtonShine::Loop(engine::Ref<ButtonShine> self) {
    if (!self->canPlay) co_return;
    self->Animate();
    while (true) {
        if (self->useUnscaledTime)
            co_yield engine::WaitForSecondsRealtime(kLoopSeconds);
        else
            co_yield engine::WaitForSeconds(kLoopSeconds);
        // Tested after the wait, so clearing isLooping ends the coroutine at its next wake-up,
        // without another sweep.
        if (!self->isLooping) co_return;
        self->Animate();
    }
}

void ButtonShine::Animate() {
    // The flag stays set through the random delay as well as the movement, until ShineSweep's
    // callback clears it.
    if (animationInProgress || !canPlay || !shine) return;
    animationInProgress = true;
    engine::Ref<ButtonShine> self(this);
    ShineSweep(shine.Get(), offset, speed, engine::Random::Range(minDelay, maxDelay), this, useUnscaledTime, [self] {
        if (self) self->animationInProgress = false;
    });
}

} // namespace VantorSDK::Scripts::Effects
