#pragma once
// Frame time, all from one clock: the real steady clock, or a fixed step per frame (tests and the
// headless program). Scaled values follow the time scale; unscaled ones do not. Values are the same for
// the whole frame; fixed-step values advance once per fixed step.
#include <chrono>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static double unscaledTimeAsDouble();
    static float timeScale();
    // Negative values raise ArgumentOutOfRangeException.
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float fixedTime();
    static double fixedTimeAsDouble();
    static float fixedUnscaledTime();
    static double fixedUnscaledTimeAsDouble();
    static float fixedUnscaledDeltaTime();
    // True while the fixed step's systems run.
    static bool inFixedTimeStep();
    // Frame deltas are capped to this before scaling (unlimited by default).
    static float maximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    // Frames begun since start-up; 0 before the first frame, n during the n-th frame.
    static long long frameCount();
    // Seconds of the engine's clock since start-up.
    static float realtimeSinceStartup();
    static double realtimeSinceStartupAsDouble();
};

// The wall clock: UTC now and the local offset. It follows the system clock, or, once set, runs on from
// the set instant with the engine's clock (deterministic in tests).
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static TimePoint UtcNow();
    static TimePoint LocalNow() { return UtcNow() + LocalOffset(); }
    static std::chrono::seconds LocalOffset();
    static void SetUtcNow(TimePoint now);
    static void SetLocalOffset(std::chrono::seconds offset);
    // Back to the system's clock and time zone.
    static void UseSystemClock();
    // Seconds since 1970-01-01 UTC.
    static double UnixSeconds();
};

} // namespace engine
