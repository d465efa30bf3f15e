#pragma once
// A "pop": each hit scales the object up a little, capped, and after a short pause it shrinks back on
// unscaled time. Further transforms follow the same relative scale between their own base and maximum.
// The coin targets bump their counters with it, and the coin effect ends only once it has shrunk back.
// It keeps namespace Effects but sits beside the sound service that plays its impact sounds.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <vector>

namespace VantorSDK::Scripts::Effects {

class ScaleOnEventEffect : public engine::Component {
public:
    struct AdditionalScaleTarget {
        engine::Ref<engine::Transform> target;
        engine::Vector3 baseScale = engine::Vector3::one();
    };

    // Editor-set.
    rt::Event<> onHit;
    rt::Event<bool> onScaleStateChanged;
    float maxScaleFactor = 2;
    float scaleDecayPerSecond = 1;
    engine::Vector3 baseScale = engine::Vector3::one();
    float scaleFactorOnHit = 0.05f;
    float decayDelay = 0.05f; // unscaled seconds after a hit before shrinking starts
    bool limitOneHitPerFrame = false;
    std::vector<engine::Ref<engine::AudioClip>> impactSounds;
    float minSoundDelay = 0;
    std::vector<AdditionalScaleTarget> additionalTargets;

    void Hit();
    void ResetScale();
    bool IsScaled() const { return _isScaled; }

    void LateUpdate() override;
    void OnDisable() override;

private:
    void Apply(engine::Vector3 scale);

    float _lastHitTime = 0;
    float _lastAudioTime = 0;
    bool _hitThisFrame = false;
    bool _isScaled = false;
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::ScaleOnEventEffect, "VantorSDK.Scripts.Effects.ScaleOnEventEffect")
