/*
 * Turns the transform a little each frame in the constant style, or sets a fresh angle at
 * intervals in the jitter style. Two timers drive the jitter: one restarts at each jitter, the
 * other runs on towards the end. OnDisable clears both, so enabling again starts a full run.
 */
#include "sdk/Scripts/Effects/RotateImageEffect.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace VantorSDK::Scripts::Effects {

using engine::Quaternion;

void RotateImageEffect::Update() {
    const float dt = useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    switch (style) {
    case RotationStyle::Constant: {
        const auto turn = rotationPerSecondDegrees * dt;
        if (coordinateSpace == Space::Self)
            transform()->Rotate(turn);
        else
            transform()->SetRotation(Quaternion::Euler(turn) * transform()->rotation());
        return;
    }
    case RotationStyle::Jitter: {
        _timeSinceLastJitter += dt;
        _totalJitterDuration += dt;
        if (_timeSinceLastJitter < jitterFrequencySeconds) return;
        _timeSinceLastJitter = 0;
        float angle = engine::Random::Range(jitterRangeDegrees.x, jitterRangeDegrees.y);
        if (jitterDuration > 0 && _totalJitterDuration > jitterDuration) {
            // Disabled before the event is raised, so a handler that enables the effect again is
            // not overruled.
            SetEnabled(false);
            onJitterFinished.Raise();
            angle = 0;
        }
        if (useAmplitudeCurve)
            angle *= amplitudeCurve.Evaluate(std::clamp(_totalJitterDuration / jitterDuration, 0.0f, 1.0f));
        const Quaternion rotation = Quaternion::AngleAxis(angle, engine::Vector3::forward());
        if (coordinateSpace == Space::Self)
            transform()->SetLocalRotation(rotation);
        else
            transform()->SetRotation(rotation);
        return;
    }
    }
    // Reached when style holds neither of the two named values.
    throw rt::ArgumentOutOfRangeException("style");
}

void RotateImageEffect::OnDisable() {
    _timeSinceLastJitter = 0;
    _totalJitterDuration = 0;
}

} // namespace VantorSDK::Scripts::Effects
