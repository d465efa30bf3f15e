#pragma once
// The SDK clock: unscaled game time that leaves out the time the app spent in the background, plus
// pass-throughs to the engine's time values.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

#include <climits>

namespace SharedSDK::Scripts::Timing {

class TimeEx {
public:
    TimeEx() = delete;

    // The sum of the counted frame deltas since the clock was installed (seconds).
    static float unscaledTime();
    // The delta counted for the current frame: 0 in the first frame after a pause.
    static float unscaledDeltaTime();

    static float scaledDeltaTime();
    static float time();
    static float fixedUnscaledTime();
    static float fixedUnscaledDeltaTime();
    static float fixedTime();
    static float fixedDeltaTime();
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
    static double fixedTimeAsDouble();
    static double fixedUnscaledTimeAsDouble();

    // Advances the clock by one frame (the host calls it every frame, before any other component).
    static void Tick();
    // Makes the next tick count nothing (the host calls it when the app goes into the background).
    static void SkipNextDelta();
    // Start-up hook before the first scene: creates the host object once.
    static void Install();

    // The hidden host: ticks the clock first thing every frame and hears the app's pause.
    class EventSource : public engine::Component {
    public:
        static constexpr int DefaultExecutionOrder = INT_MIN;
        static EventSource* Instance();
        void Update() override;
        void OnApplicationPause(bool paused) override;

    private:
        friend class TimeEx;
        static engine::RunStatic<engine::Ref<EventSource>> _instance;
    };

private:
    static engine::RunStatic<float> _unscaledTime;
    static engine::RunStatic<float> _unscaledDeltaTime;
    static engine::RunStatic<bool> _wasPaused;
};

} // namespace SharedSDK::Scripts::Timing

RT_TYPE_NAME(SharedSDK::Scripts::Timing::TimeEx, "SharedSDK.Scripts.Timing.TimeEx")
RT_TYPE_NAME(SharedSDK::Scripts::Timing::TimeEx::EventSource, "SharedSDK.Scripts.Timing.TimeEx.EventSource")
