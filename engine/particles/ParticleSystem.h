#pragma once
// A particle system: it emits particles (a burst at the start of each cycle and a steady rate), ages and
// moves them every frame (its Update, on scaled time or unscaled time), and stops after its duration
// unless it loops. When it has stopped and its last particle has died, its stop action runs: nothing,
// disable or destroy its object, or a callback — OnParticleSystemStopped on the components of its object
// that implement ParticleSystemMessages. Collisions come from SimulateCollision (tests and effects):
// with collision messages on, the components of its object get OnParticleCollision with the other object.
//
// Nothing is drawn; code may read and write the live particles (GetParticles / SetParticles).
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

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
    };

    MainModule main;
    EmissionModule emission;
    CollisionModule collision;
    TriggerModule trigger;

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
    // Replaces the live particles (at most maxParticles are kept).
    void SetParticles(std::vector<Particle> particles);

    // A particle hit another object (tests and effects drive this).
    void SimulateCollision(GameObject* other);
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
    template <class F>
    void Notify(F&& call);

    std::vector<Particle> _particles;
    bool _playing = false, _paused = false, _emitting = false;
    float _time = 0;
    float _emitDebt = 0;
    size_t _nextBurst = 0;
};

} // namespace engine
