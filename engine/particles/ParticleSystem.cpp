/*
 * Ages, moves, emits and removes particles, and tells the object's ParticleSystemMessages
 * components about stops, collisions and triggers. Update runs Simulate and then CheckTriggers, so
 * colliders are tested against this frame's positions. Play and Pause only change flags and cycle
 * state that later updates read, while Stop can run the stop action at once. Trigger and collision
 * data are readable only during their message: they are filled in before Notify and emptied or
 * restored after it.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/input/ExecuteEvents.h"
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

std::vector<ParticleSystem*> ParticleSystem::Systems(bool withChildren) {
    if (!withChildren) return {this};
    return gameObject()->GetComponentsInChildren<ParticleSystem>(true);
}

void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) {
        // Resuming keeps the time, burst position and emission debt, so the cycle goes on where it
        // was paused. Only a system that is not playing starts a new cycle; particles left from an
        // earlier run stay alive.
        if (s->_paused) {
            s->_paused = false;
            continue;
        }
        if (s->_playing) continue;
        s->_playing = s->_emitting = true;
        s->_time = 0;
        s->_emitDebt = 0;
        s->_nextBurst = 0;
    }
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* s : Systems(withChildren)) {
        // Taken before the flags are cleared, so that stopping an already stopped, empty system
        // does not run the stop action again. If particles remain, Simulate runs the action when
        // the last one dies.
        bool wasRunning = s->_playing || s->_paused || !s->_particles.empty();
        s->_emitting = false;
        s->_playing = false;
        s->_paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s->_particles.clear();
        if (wasRunning && s->_particles.empty()) s->Finish();
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren))
        if (s->_playing) s->_paused = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* s : Systems(withChildren)) s->_particles.clear();
}

// Works whether or not the system is playing or its emission is enabled; only maxParticles limits
// it.
void ParticleSystem::Emit(int count) { Spawn(count); }

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* s : const_cast<ParticleSystem*>(this)->Systems(withChildren))
        if (s->_playing || s->_paused || !s->_particles.empty()) return true;
    return false;
}

void ParticleSystem::SetParticles(std::vector<Particle> particles) {
    if (static_cast<int>(particles.size()) > main.maxParticles) particles.resize(static_cast<size_t>(std::max(0, main.maxParticles)));
    _particles = std::move(particles);
}

int ParticleSystem::GetParticles(std::vector<Particle>& buffer) const {
    // The buffer is never resized: with 10 slots and 4 live particles, 4 are copied and the other
    // 6 slots keep their old contents.
    const size_t n = std::min(buffer.size(), _particles.size());
    std::copy_n(_particles.begin(), n, buffer.begin());
    return static_cast<int>(n);
}

void ParticleSystem::SetParticles(const std::vector<Particle>& buffer, int count) {
    // Negative values are raised to 0 before the cast, since as size_t they would become huge. A
    // buffer of 10 with count 4 and maxParticles 3 gives 3.
    const size_t n = std::min({buffer.size(), static_cast<size_t>(std::max(count, 0)),
                               static_cast<size_t>(std::max(main.maxParticles, 0))});
    _particles.assign(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
}

int ParticleSystem::GetTriggerParticles(ParticleSystemTriggerEventType type, std::vector<Particle>& list) const {
    list.clear();
    const auto* indices = TriggerIndices(type);
    if (!indices) return 0;
    for (size_t i : *indices) list.push_back(_particles[i]);
    return static_cast<int>(list.size());
}

void ParticleSystem::SetTriggerParticles(ParticleSystemTriggerEventType type, const std::vector<Particle>& list) {
    const auto* indices = TriggerIndices(type);
    if (!indices) return;
    for (size_t k = 0; k < indices->size(); ++k) {
        Particle& target = _particles[(*indices)[k]];
        if (k < list.size()) {
            // The trigger flag stays with the live particle whatever list holds; a false value
            // written back would make a particle that stays inside enter again at the next check.
            const bool inside = target.insideTrigger;
            target = list[k];
            target.insideTrigger = inside;
        } else {
            // Only marked dead here: erasing now would shift the indices still in use.
            // CheckTriggers removes these after the message.
            target.remainingLifetime = 0;
        }
    }
}

const std::vector<size_t>* ParticleSystem::TriggerIndices(ParticleSystemTriggerEventType type) const {
    // The index lists describe _particles only during the message, so outside it there is nothing
    // to hand out.
    if (!_inTriggerMessage) return nullptr;
    switch (type) {
    case ParticleSystemTriggerEventType::Enter: return &_entered;
    case ParticleSystemTriggerEventType::Inside: return &_inside;
    default: return nullptr;
    }
}

Vector3 ParticleSystem::WorldPosition(const Particle& particle) const {
    // Local positions are plain offsets, so only the emitter's position is added.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return particle.position;
    return transform()->position() + particle.position;
}

void ParticleSystem::CheckTriggers() {
    if (!trigger.enabled || _particles.empty()) return;
    _entered.clear();
    _inside.clear();
    for (size_t i = 0; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        const Vector3 at = WorldPosition(p);
        bool inside = false;
        for (const auto& collider : trigger.colliders)
            if (collider && collider->isActiveAndEnabled() && collider->OverlapPoint({at.x, at.y})) inside = true;
        if (inside) {
            _inside.push_back(i);
            // The flag still holds the previous check's result here, so a particle counts as
            // entering only on the first check that finds it inside. Entering particles are in
            // both lists.
            if (!p.insideTrigger) _entered.push_back(i);
        }
        p.insideTrigger = inside;
    }
    if (_entered.empty() && _inside.empty()) return;
    _inTriggerMessage = true;
    // A handler may destroy this system; the reference shows that afterwards, before any member is
    // touched again.
    Ref<ParticleSystem> self(this);
    Notify([](ParticleSystemMessages& m) { m.OnParticleTrigger(); });
    if (!self) return;
    _inTriggerMessage = false;
    _entered.clear();
    _inside.clear();
    // Particles the message killed go now, as they would in the system's own pass.
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
}

void ParticleSystem::Spawn(int count) {
    const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
    Vector3 origin = local ? Vector3::zero() : transform()->position();
    Vector3 up = transform()->up();
    // Particles beyond maxParticles are dropped, not postponed: with 998 alive and a limit of
    // 1000, a count of 5 adds 2. A count of zero or less adds none.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < main.maxParticles; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = up * main.startSpeed;
        p.remainingLifetime = p.startLifetime = main.startLifetime;
        p.startSize = main.startSize;
        p.startColor = main.startColor;
        // The module holds radians and the particle degrees, so pi / 2 becomes 90.
        p.rotation = main.startRotation * Mathf::Rad2Deg;
        _particles.push_back(p);
    }
}

template <class F>
void ParticleSystem::Notify(F&& call) {
    ExecuteEvents::Execute<ParticleSystemMessages>(gameObject(), call);
}

void ParticleSystem::Finish() {
    switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Object::Destroy(gameObject()); break;
    case ParticleSystemStopAction::Callback: Notify([](ParticleSystemMessages& m) { m.OnParticleSystemStopped(); }); break;
    }
}

void ParticleSystem::SimulateCollision(GameObject* other, std::vector<ParticleCollisionEvent> events) {
    if (!collision.enabled || !collision.sendCollisionMessages) return;
    // Handlers that read the events thus find at least one, with zero position and velocity.
    if (events.empty()) events.push_back({{}, {}, other ? other->GetComponent<Collider2D>() : nullptr});
    // Kept for the message only; a nested collision replaces them and the outer ones come back after.
    auto outerOther = std::exchange(_collisionOther, other);
    auto outerEvents = std::exchange(_collisionEvents, std::move(events));
    Ref<ParticleSystem> self(this);
    Notify([other](ParticleSystemMessages& m) { m.OnParticleCollision(other); });
    if (!self) return;
    _collisionOther = outerOther;
    _collisionEvents = std::move(outerEvents);
}

int ParticleSystem::GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& events) const {
    events.clear();
    // Outside a message _collisionOther is null, so the null test on other keeps null from
    // matching it.
    if (!other || other != _collisionOther) return 0;
    events = _collisionEvents;
    return static_cast<int>(events.size());
}

void ParticleSystem::SimulateTrigger() {
    if (!trigger.enabled) return;
    Notify([](ParticleSystemMessages& m) { m.OnParticleTrigger(); });
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() {
    // Clears the state directly instead of calling Stop, so disabling the component does not
    // itself run the stop action.
    _playing = _paused = _emitting = false;
    _particles.clear();
}

void ParticleSystem::Update() {
    if (_paused) return;
    float dt = main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Simulate(dt * main.simulationSpeed);
    CheckTriggers();
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0)) return;
    // Remembers whether there was anything to finish, so the stop action runs on the step that
    // ends the system and not on each idle step after it.
    bool hadAnything = _playing || !_particles.empty();
    for (auto& p : _particles) {
        p.remainingLifetime -= dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so particles born in this step start with their full lifetime and are
    // not moved yet.
    std::erase_if(_particles, [](const Particle& p) { return p.remainingLifetime <= 0; });
    if (_playing && _emitting) {
        float from = _time;
        _time += dt;
        // Bursts and the steady rate within this cycle, and a new cycle when looping.
        while (true) {
            float cycleEnd = main.duration > 0 ? main.duration : 0;
            float until = std::min(_time, cycleEnd);
            // Bursts must be sorted by time, because the first one not yet due holds back those
            // after it. With emission disabled, due bursts are skipped but still passed, so
            // enabling it later does not release them in this cycle.
            while (_nextBurst < emission.bursts.size() && emission.bursts[_nextBurst].time <= until) {
                if (emission.enabled) Spawn(emission.bursts[_nextBurst].count);
                ++_nextBurst;
            }
            if (emission.enabled && emission.rateOverTime > 0) {
                // Fractions carry over between steps: at rate 10 a step of 0.25 s adds 2.5, so 2
                // particles spawn and 0.5 waits for the next step.
                _emitDebt += (until - std::max(from, 0.0f)) * emission.rateOverTime;
                int whole = static_cast<int>(std::floor(_emitDebt));
                if (whole > 0) {
                    Spawn(whole);
                    _emitDebt -= static_cast<float>(whole);
                }
            }
            // A long step covers several cycles: with duration 5, looping from 0 by 12 s passes
            // through times 12, 7 and 2, and each pass fires its own bursts. A duration of zero
            // must leave here, as subtracting it would loop forever.
            if (_time < cycleEnd || cycleEnd <= 0) break;
            if (!main.loop) {
                _emitting = false;
                _playing = false;
                break;
            }
            _time -= cycleEnd;
            from = 0;
            _nextBurst = 0;
        }
    }
    // Particles may outlive the emission, so the stop action waits until the last one is gone.
    if (hadAnything && !_playing && _particles.empty()) Finish();
}

} // namespace engine
