#pragma once
// A particle system: it emits particles (a burst at the start of each cycle and a steady rate), ages and
// moves them every frame (its Update, on scaled time or unscaled time), and stops after its duration
// unless it loops. When it has stopped and its last particle has died, its stop action runs: nothing,
// disable or destroy its object, or a callback — OnParticleSystemStopped on the components of its object
// that implement ParticleSystemMessages. Collisions come from SimulateCollision (tests and effects):
// with collision messages on, the components of its object get OnParticleCollision with the other object,
// and may read that collision's events (GetCollisionEvents) while the message runs.
//
// Trigger colliders: with the trigger module on, particles that come inside one of its 2D colliders
// "enter" it; OnParticleTrigger then reaches the components of the object, which may read the entering
// particles and write them back (GetTriggerParticles / SetTriggerParticles) while the message runs.
//
// Nothing is drawn; code may read and write the live particles (GetParticles / SetParticles): a particle
// written back with no remaining lifetime dies in the next update. Positions are world positions, or,
// in the local simulation space, offsets from the emitter's world position (the emitter's rotation and
// scale do not apply: effects compute those offsets from world positions).
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <vector>

namespace engine {

class Collider2D;
class GameObject;

class ParticleSystemMessages {
public:
    virtual ~ParticleSystemMessages() = default;
    virtual void OnParticleSystemStopped() {}
    virtual void OnParticleCollision([[maybe_unused]] GameObject* other) {}
    virtual void OnParticleTrigger() {}
};

enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
enum class ParticleSystemTriggerEventType { Inside = 0, Outside = 1, Enter = 2, Exit = 3 };

// One particle's hit: where, and the collider it hit (null when the other object has none).
struct ParticleCollisionEvent {
    Vector3 intersection;
    Vector3 velocity;
    Collider2D* colliderComponent = nullptr;
};

class ParticleSystem : public Component {
public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float remainingLifetime = 0;
        float startLifetime = 0;
        float startSize = 1;
        float rotation = 0; // degrees
        Color startColor = Color::white();
        // Whether it was inside a trigger collider at the last check (for telling the ones that enter).
        bool insideTrigger = false;
    };
    struct Burst {
        float time = 0;
        int count = 0;
    };
    struct MainModule {
        float duration = 5;
        bool loop = true;
        bool playOnAwake = true;
        float startLifetime = 5;
        float startSpeed = 5;
        float startSize = 1;
        Color startColor = Color::white();
        float startRotation = 0; // radians, as the engine keeps it
        int maxParticles = 1000;
        float simulationSpeed = 1;
        bool useUnscaledTime = false;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::World;
        ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10;
        std::vector<Burst> bursts;
    };
    struct CollisionModule {
        bool enabled = false;
        bool sendCollisionMessages = false;
    };
    struct TriggerModule {
        bool enabled = false;
        // The colliders particles may enter (checked after every update; absent ones are skipped).
        std::vector<Ref<Collider2D>> colliders;
    };
    // The sprite sheet the particles cycle through (only its frame rate is kept).
    struct TextureSheetAnimationModule {
        bool enabled = false;
        float fps = 30;
    };

    MainModule main;
    EmissionModule emission;
    CollisionModule collision;
    TriggerModule trigger;
    TextureSheetAnimationModule textureSheetAnimation;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    void Emit(int count);

    bool isPlaying() const { return _playing && !_paused; }
    bool isPaused() const { return _paused; }
    bool isStopped() const { return !_playing && !_paused && _particles.empty(); }
    bool isEmitting() const { return _playing && !_paused && _emitting; }
    bool IsAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(_particles.size()); }
    float time() const { return _time; }

    const std::vector<Particle>& GetParticles() const { return _particles; }
    // Copies the live particles into the buffer, as many as it holds; the number copied.
    int GetParticles(std::vector<Particle>& buffer) const;
    // Replaces the live particles (at most maxParticles are kept).
    void SetParticles(std::vector<Particle> particles);
    // Replaces the live particles with the first count of the buffer (at most maxParticles).
    void SetParticles(const std::vector<Particle>& buffer, int count);

    // While OnParticleTrigger runs: the particles that entered (Enter) or are inside (Inside) a trigger
    // collider, into list (cleared first); the number. Empty at any other time and for the other kinds.
    int GetTriggerParticles(ParticleSystemTriggerEventType type, std::vector<Particle>& list) const;
    // While OnParticleTrigger runs: the entering (or inside) particles become list's, in order; those
    // the list leaves out die. Nothing at any other time.
    void SetTriggerParticles(ParticleSystemTriggerEventType type, const std::vector<Particle>& list);

    // Particles hit another object (tests and effects drive this): the given events, or without any one
    // event on the other object's first 2D collider.
    void SimulateCollision(GameObject* other, std::vector<ParticleCollisionEvent> events = {});
    // While OnParticleCollision runs: the collision's events with that object into events (cleared
    // first); the number. None at any other time or for another object.
    int GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& events) const;
    void SimulateTrigger();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Runs the system by dt seconds (its Update does this with the frame's delta).
    void Simulate(float dt);

private:
    std::vector<ParticleSystem*> Systems(bool withChildren);
    void Spawn(int count);
    void Finish();
    void CheckTriggers();
    // The entering or inside particles' indices while OnParticleTrigger runs; null otherwise.
    const std::vector<size_t>* TriggerIndices(ParticleSystemTriggerEventType type) const;
    Vector3 WorldPosition(const Particle& particle) const;
    template <class F>
    void Notify(F&& call);

    std::vector<Particle> _particles;
    const GameObject* _collisionOther = nullptr;
    std::vector<ParticleCollisionEvent> _collisionEvents;
    bool _playing = false, _paused = false, _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    size_t _nextBurst = 0;
    // During OnParticleTrigger: indices of the entering and of the inside particles.
    bool _inTriggerMessage = false;
    std::vector<size_t> _entered, _inside;
};

} // namespace engine
