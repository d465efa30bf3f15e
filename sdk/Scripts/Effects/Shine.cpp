/*
 * Asks for a sweep on enabling and again after each wait, with the flag in Animate skipping
 * requests while one is pending or moving. The loop ends once its reference no longer holds the
 * component.
 */
#include "sdk/Scripts/Effects/Shine.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/YieldInstruction.h"
#include "engine/tweening/Tweens.h"
#include "sdk/Scripts/Effects/ShineSweep.h"

namespace VantorSDK::Scripts::Effects {

void Shine::OnEnable() { StartCoroutine(Loop(engine::Ref<Shine>(this))); }

engine::Routine Shine::Loop(engine::Ref<Shine> self) {
    while (self) {
        self->Animate();
        co_yield engine::WaitForSeconds(kLoopSeconds);
    }
}

void Shine::Animate() {
    if (animationInProgress || !shine) return;
    animationInProgress = true;
    engine::Ref<Shine> self(this);
    // The empty id leaves the tween without one.
    ShineSweep(shine.Get(), offset, speed, engine::Random::Range(minDelay, maxDelay), engine::TweenId(), false, [self] {
        if (self) self->animationInProgress = false;
    });
}

} // namespace VantorSDK::Scripts::Effects
