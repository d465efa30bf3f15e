#pragma once
// Turns an image: at a constant speed, or in jitters (a random angle about the forward axis every
// jitterFrequencySeconds, optionally scaled by an amplitude curve over the jitter's duration, ending
// after jitterDuration with the angle back at 0).
#include "engine/AnimationCurve.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Effects {

class RotateImageEffect : public engine::Component {
public:
    enum class RotationStyle { Constant = 0, Jitter = 1 };
    enum class Space { World = 0, Self = 1 };

    // Editor-set.
    RotationStyle style = RotationStyle::Constant;
    bool useUnscaledTime = false;
    Space coordinateSpace = Space::Self;
    engine::Vector3 rotationPerSecondDegrees;
    engine::Vector2 jitterRangeDegrees; // min, max
    float jitterFrequencySeconds = 0;
    float jitterDuration = 0; // 0 or less: endless
    bool useAmplitudeCurve = false;
    engine::AnimationCurve amplitudeCurve;
    rt::Event<> onJitterFinished;

    bool HasJitterDuration() const { return jitterDuration > 0; }

    void Update() override;
    void OnDisable() override;

private:
    float _timeSinceLastJitter = 0;
    float _totalJitterDuration = 0;
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::RotateImageEffect, "VantorSDK.Scripts.Effects.RotateImageEffect")
