#pragma once
// A stream of coin particles: after a pause the particles of its system are released one by one, last
// index first, delay seconds apart, and each is pulled along the easing curve to the destination in
// durationOfAttraction seconds, where it dies. It reports progress (the share of the starting particles
// gone) and finishes when its last particle and its sub-animations are done. Flights hold while the
// system is paused. Timing runs on the SDK clock's unscaled time.
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::UI::Effects {

class ParticleAttractionAnimation : public engine::Component {
public:
    struct ParticleState {
        bool IsMoving = false;
        float StartTime = 0;                       // unscaled seconds
        engine::Vector3 InitialPositionLocalSpace; // where it was released, in the emitter's space
    };

    // Editor-set.
    rt::Event<> finished;
    rt::Event<float> progressChanged;
    engine::Ref<engine::ParticleSystem> ownParticleSystem;
    std::vector<engine::Ref<ParticleAttractionAnimation>> subAnimations;
    bool copyLengthToSubAnimations = false;
    float timeBeforeParticleAttraction = 0;
    float durationOfAttraction = 1;
    float delay = 0.05f;
    float textureSheetAnimationFps = 30;
    float killDistanceThreshold = 0.001f;
    engine::AnimationCurve easingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool useUnscaledTime = false;

    // Starts the stream towards the target; ArgumentNullException "target" without one.
    void Setup(engine::Transform* target);

    bool Finished() const { return _finished; }
    // Becoming finished raises progressChanged(1), then finished.
    void SetFinished(bool value);

    int MaxParticles() const;
    // Clamped below at 0.
    void SetMaxParticles(int value);

    void SetLinearEase() { easingCurve = engine::AnimationCurve::Linear(0, 0, 1, 1); }
    void SetEaseInEaseOut() { easingCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1); }
    void SetConstant() { easingCurve = engine::AnimationCurve::Constant(0, 1, 1); }

    // What the slots say (tests and diagnostics).
    const std::vector<ParticleState>& States() const { return _states; }
    bool IsAttracting() const { return _attract; }

    void Update() override;

private:
    static engine::Routine Release(engine::Ref<ParticleAttractionAnimation> self);
    void ReadParticles(int& count);

    bool _finished = true;
    bool _attract = true;
    engine::Ref<engine::Transform> _destination;
    std::vector<engine::ParticleSystem::Particle> _particles;
    std::vector<ParticleState> _states;
    int _startingCount = 0;
    int _lastCount = -1;
};

} // namespace VantorSDK::Scripts::UI::Effects

RT_TYPE_NAME(VantorSDK::Scripts::UI::Effects::ParticleAttractionAnimation,
             "VantorSDK.Scripts.UI.Effects.ParticleAttractionAnimation")
