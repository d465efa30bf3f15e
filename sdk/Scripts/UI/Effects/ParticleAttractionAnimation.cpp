/*
 * Pulls the live particles of a particle system to a target by rewriting their positions every
 * frame. Setup resets the run and starts the Release routine, which after a pause marks one slot
 * after another as moving; Update then flies the marked ones and writes them back. Both work on
 * _particles and _states, where the same index means the same particle, and _attract holds Update
 * back until Release has filled them. A run that cannot start or go on is mostly reported as
 * finished, so that listeners are not left waiting.
 */
#include "sdk/Scripts/UI/Effects/ParticleAttractionAnimation.h"

#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"
#include "SharedSDK/Scripts/Timing/TimeEx.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/YieldInstruction.h"
#include "runtime/Exceptions.h"

#include <algorithm>
#include <limits>

namespace VantorSDK::Scripts::UI::Effects {

using SharedSDK::Scripts::Timing::TimeEx;

// Events are raised on the change from unfinished to finished, so repeated calls are silent.
// _finished starts out true, which keeps Update idle until Setup.
void ParticleAttractionAnimation::SetFinished(bool value) {
    const bool was = _finished;
    _finished = value;
    if (!value || was) return;
    progressChanged.Raise(1.0f);
    finished.Raise();
}

int ParticleAttractionAnimation::MaxParticles() const {
    return ownParticleSystem ? ownParticleSystem->main.maxParticles : 0;
}

void ParticleAttractionAnimation::SetMaxParticles(int value) {
    if (ownParticleSystem) ownParticleSystem->main.maxParticles = std::max(value, 0);
}

void ParticleAttractionAnimation::Setup(engine::Transform* target) {
    if (ownParticleSystem) ownParticleSystem->textureSheetAnimation.fps = textureSheetAnimationFps;
    _attract = false;
    if (!target) throw rt::ArgumentNullException("target");
    _destination = target;
    // Keeps the duration above zero, since Update divides by it; a duration of 0 becomes an almost
    // immediate arrival.
    durationOfAttraction = std::max(durationOfAttraction, std::numeric_limits<float>::denorm_min());
    if (ownParticleSystem) ownParticleSystem->main.useUnscaledTime = useUnscaledTime;
    // Cleared before the check below, because SetFinished(true) raises nothing on a stream that
    // already counts as finished.
    _finished = false;

    if (!gameObject()->activeInHierarchy()) {
        engine::Console::LogError(name() + " not active in hierarchy, when it should be. You broke it!", gameObject());
        SetFinished(true);
        return;
    }
    const float ownSpeed = ownParticleSystem ? ownParticleSystem->main.simulationSpeed : 1.0f;
    for (auto& sub : subAnimations) {
        if (!sub) continue;
        if (copyLengthToSubAnimations) {
            sub->timeBeforeParticleAttraction = timeBeforeParticleAttraction;
            sub->durationOfAttraction = durationOfAttraction;
            sub->textureSheetAnimationFps = textureSheetAnimationFps;
            sub->killDistanceThreshold = killDistanceThreshold;
            sub->easingCurve = easingCurve;
            sub->useUnscaledTime = useUnscaledTime;
            const float subSpeed = sub->ownParticleSystem ? sub->ownParticleSystem->main.simulationSpeed : 1.0f;
            // Stretches the delay so that both streams take equally long to release. At equal
            // speeds, with 20 particles at 0.05 seconds and a sub-animation of 10, its delay is
            // 0.1: one second for each.
            sub->delay = delay * (static_cast<float>(MaxParticles()) / static_cast<float>(sub->MaxParticles())) *
                         (subSpeed / ownSpeed);
        }
        sub->Setup(target);
        // A sub-animation that is inactive in the hierarchy comes back from Setup already
        // finished, and its object is switched off.
        if (sub && sub->Finished()) sub->gameObject()->SetActive(false);
    }
    StartCoroutine(Release(engine::Ref<ParticleAttractionAnimation>(this)));
    progressChanged.Raise(0.0f);
}

void ParticleAttractionAnimation::ReadParticles(int& count) {
    count = ownParticleSystem ? ownParticleSystem->GetParticles(_particles) : 0;
}

engine::Routine ParticleAttractionAnimation::Release(engine::Ref<ParticleAttractionAnimation> self) {
    // This choice of clock covers the first pause; the release spacing and the flights use
    // unscaled time either way.
    if (self->useUnscaledTime)
        co_yield SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled(
            std::max(self->timeBeforeParticleAttraction, 0.0f));
    else
        co_yield engine::WaitForSeconds(self->timeBeforeParticleAttraction);
    auto system = self->ownParticleSystem;
    // A paused system is waited out, but one that dies meanwhile ends the loop and is reported
    // below.
    while (system && system->isPaused() && system->IsAlive()) {
        co_yield nullptr;
    }
    if (!system || !system->IsAlive()) {
        engine::Console::LogError("particle system died before we could start animation on " + self->name());
        self->SetFinished(true);
        co_return;
    }
    self->_attract = true;
    // Read after the pause, so a limit changed since Setup counts.
    const int max = self->MaxParticles();
    if (static_cast<int>(self->_particles.size()) < max || static_cast<int>(self->_states.size()) < max) {
        self->_particles.assign(static_cast<size_t>(max), {});
        self->_states.assign(static_cast<size_t>(max), {});
    }
    float accumulator = 0;
    int live = 0;
    self->ReadParticles(live);
    self->_startingCount = live;
    // No real count equals -1, so the next Update reports progress even if no particle has gone
    // yet.
    self->_lastCount = -1;
    if (live == 0) {
        engine::Console::LogError("starting particle count is 0 on " + self->name());
        self->SetFinished(true);
        co_return;
    }
    for (int i = self->_startingCount - 1; i >= 0; --i) {
        // Time left over is carried on, so the spacing does not depend on the frame rate. With a
        // delay of 0.05, a frame of 0.12 seconds releases two particles and leaves 0.02. Time
        // spent paused is not counted.
        while (accumulator < self->delay) {
            co_yield nullptr;
            if (!self->ownParticleSystem || !self->ownParticleSystem->isPaused())
                accumulator += TimeEx::unscaledDeltaTime();
        }
        accumulator -= self->delay;
        self->ReadParticles(live);
        // Going down from the top, i + 1 particles are still unreleased here, so the count
        // normally exceeds i. If it does not, the slot holds no live particle and the release
        // stops.
        if (i >= live) co_return;
        auto& state = self->_states[static_cast<size_t>(i)];
        state.IsMoving = true;
        state.StartTime = TimeEx::unscaledTime();
        state.InitialPositionLocalSpace = self->_particles[static_cast<size_t>(i)].position;
    }
}

void ParticleAttractionAnimation::Update() {
    if (_finished) return;
    if (ownParticleSystem) {
        auto& fps = ownParticleSystem->textureSheetAnimation.fps;
        // The sheet animation loses one frame per second for each second that passes, so from 30
        // it runs down in about 30 seconds.
        if (fps >= 0) fps -= TimeEx::unscaledDeltaTime();
    }
    if (!_attract) return;
    if (!_destination) {
        SetFinished(true);
        return;
    }
    int n = 0;
    ReadParticles(n);
    const bool paused = ownParticleSystem && ownParticleSystem->isPaused();
    const engine::Vector3 emitter = ownParticleSystem ? ownParticleSystem->transform()->position() : transform()->position();
    // Taken anew every frame, so flights follow a target that moves.
    const engine::Vector3 offset = _destination->position() - emitter;
    const float now = TimeEx::unscaledTime();
    for (int i = 0; i < n && i < static_cast<int>(_states.size()); ++i) {
        auto& state = _states[static_cast<size_t>(i)];
        if (!state.IsMoving) continue;
        // Moving the start along with the clock keeps t where it was, so the flight resumes
        // without a jump.
        if (paused) state.StartTime += TimeEx::unscaledDeltaTime();
        const float t = durationOfAttraction == 0 ? 0.0f
                                                  : std::clamp((now - state.StartTime) / durationOfAttraction, 0.0f, 1.0f);
        // Clamped, so a curve that overshoots cannot carry the particle past the target. On a
        // linear curve, halfway through the duration c is 0.5 and the particle is midway.
        const float c = std::clamp(easingCurve.Evaluate(t), 0.0f, 1.0f);
        const engine::Vector3 initial = state.InitialPositionLocalSpace;
        auto& particle = _particles[static_cast<size_t>(i)];
        particle.position = initial + (offset - initial) * c;
        // The threshold is compared with a squared distance: 0.001 means about 0.03 units.
        if (t >= 1.0f || (particle.position - offset).sqrMagnitude() < killDistanceThreshold)
            particle.remainingLifetime = 0;
    }
    // With 4 particles at the start and 3 left, progress is 0.25. At 0 left it reports 1, and
    // SetFinished reports 1 once more before finished.
    if (n != _lastCount) {
        _lastCount = n;
        progressChanged.Raise(_startingCount < 1 ? 1.0f
                                                 : std::clamp(1.0f - static_cast<float>(n) / static_cast<float>(_startingCount),
                                                              0.0f, 1.0f));
    }
    // Positions and lifetimes were changed in a copy and take effect through this call.
    if (ownParticleSystem) ownParticleSystem->SetParticles(_particles, n);
    // An empty or destroyed entry counts as done, so it cannot hold up the end.
    bool subsDone = true;
    for (const auto& sub : subAnimations) subsDone &= !sub || sub->Finished();
    // Becoming unfinished again raises nothing; becoming finished raises its two events once.
    if (n == 0 && subsDone) SetFinished(true);
}

} // namespace VantorSDK::Scripts::UI::Effects
