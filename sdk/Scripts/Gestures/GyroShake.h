#pragma once
// A shake of the device flips a toggle that debug screens read (shown or hidden by a condition on it).
// A service singleton that a scene must place: it is never created on demand. It needs a gyroscope
// (or the editor) and is enabled only in the builds its permitted conditions name.
//
// Each frame the acceleration goes through a low-pass filter; a jolt whose distance from the filtered
// value reaches the threshold is a shake, unless the last shake was at most minTimeBetweenShakes ago
// (unscaled time).
#include "engine/Math.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <cstdint>

namespace VantorSDK::Scripts::Gestures {

class GyroShake : public General::Singleton<GyroShake> {
public:
    enum PermittedConditions : std::int32_t {
        Never = 0,
        InEditor = 1,
        InDevBuilds = 2,
        InProdBuilds = 4,
        InStagingBuilds = 8,
        Always = 15,
    };

    // Editor fields.
    std::int32_t permittedConditions = Never;
    bool toggleState = false;
    float minTimeBetweenShakes = 0.5f;
    float shakeDetectionThreshold = 2.5f; // g
    float accelerometerUpdateInterval = 1.0f / 60.0f;
    float lowPassKernelWidthSeconds = 1.0f;

    // The new toggle state, on every shake: the object's own event first, then the static signal.
    rt::Event<bool> onShake;
    static inline engine::RunStatic<rt::Event<bool>> StateChanged;

    // On only while the instance exists, the application is not shutting down, and its toggle is on.
    static bool ToggleState();

    // The same as a shake (an editor action).
    void Toggle() { Shake(); }

    bool AllowCreationOnDemand() const override { return false; }
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Shake();

    float _lowPassFilterFactor = 0;
    engine::Vector3 _lowPassValue;
    float _lastShakeTime = 0;
    float _shakeDetectionThresholdSqr = 0;
};

} // namespace VantorSDK::Scripts::Gestures

RT_TYPE_NAME(VantorSDK::Scripts::Gestures::GyroShake, "VantorSDK.Scripts.Gestures.GyroShake")
