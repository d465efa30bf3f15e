/*
 * Turns a sudden jolt of the device into a flip of toggleState and tells two events about it.
 * OnEnable prepares the filter values and switches the component off where the permitted
 * conditions do not match; Update then compares each frame's acceleration with a smoothed one and
 * calls Shake.
 */
#include "sdk/Scripts/Gestures/GyroShake.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Gestures {

using Logging::ULog;
using SharedSDK::Scripts::Build::EnvironmentHelper;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
} // namespace

// The first two checks guard the access to _instance, so asking without a live instance gives
// false.
bool GyroShake::ToggleState() { return IsCreated() && !IsShuttingDown() && _instance->Get()->toggleState; }

void GyroShake::Awake() {
    // Checked before the base's Awake, so a second instance throws without being registered.
    if (_instance && _instance->Get() != this)
        throw rt::InvalidOperationException("can only have one instance of " + rt::TypeName<GyroShake>().Name);
    Singleton<GyroShake>::Awake();
    // The base made it persistent; without a gyroscope there is nothing to read.
    if (!engine::Input::gyroSupported() && !engine::Application::isEditor()) {
        ULog::LogWarning("GyroShake: Gyro not supported on this device.");
        SetEnabled(false);
    }
}

void GyroShake::OnEnable() {
    // Both values are worked out only here, so a changed setting takes effect at the next enable.
    _lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthSeconds;
    _shakeDetectionThresholdSqr = shakeDetectionThreshold * shakeDetectionThreshold;
    if (permittedConditions == Always) return;
    if (permittedConditions == Never) {
        ULog::LogError("GyroShake: never permitted");
        SetEnabled(false);
        return;
    }
    // The conditions are bits, and one matching pair is enough.
    const bool enabled = ((permittedConditions & InEditor) && engine::Application::isEditor()) ||
                         ((permittedConditions & InDevBuilds) && engine::Application::isDebugBuild()) ||
                         ((permittedConditions & InStagingBuilds) && EnvironmentHelper::IsStaging()) ||
                         ((permittedConditions & InProdBuilds) && EnvironmentHelper::IsProduction());
    ULog::Log(std::string("GyroShake enabled: ") + TrueFalse(enabled));
    if (!enabled) {
        ULog::LogWarning("GyroShake: not enabled due to permitted conditions");
        SetEnabled(false);
    }
}

void GyroShake::Update() {
    const engine::Vector3 acceleration = engine::Input::acceleration();
    // The smoothed value follows slow changes such as tilting, so only jolts leave a large delta.
    // With a factor of 0.1, a jump from 0 to 2 moves it to 0.2 and leaves 1.8; squared, 3.24
    // passes a threshold of 1.5, squared 2.25.
    _lowPassValue = engine::Vector3::Lerp(_lowPassValue, acceleration, _lowPassFilterFactor);
    const engine::Vector3 delta = acceleration - _lowPassValue;
    if (delta.sqrMagnitude() >= _shakeDetectionThresholdSqr && engine::Time::unscaledTime() - _lastShakeTime > minTimeBetweenShakes)
        Shake();
}

void GyroShake::Shake() {
    // Unscaled time keeps the pause between shakes running when game time is slowed or stopped.
    _lastShakeTime = engine::Time::unscaledTime();
    toggleState = !toggleState;
    ULog::Log(std::string("GyroShake: ") + TrueFalse(toggleState));
    // Copied so that both events report the same value even if a listener of the first changes
    // toggleState.
    const bool state = toggleState;
    onShake.Raise(state);
    StateChanged->Raise(state);
}

} // namespace VantorSDK::Scripts::Gestures
