#pragma once
// The clock of one engine: the engine clock's advance before each frame (a fixed step, the wall clock
// paced at one frame per frame delta, or the wall clock as fast as frames run), the frame's times and
// deltas, and the fixed steps. Engine-internal; code reads it through Time.
#include <chrono>
#include <optional>

namespace engine {

enum class ClockMode {
    Real,      // the steady clock
    // Every frame advances the clock by a fixed delta (or the delta the frame is run with). The clock
    // does not advance past a frame while work the system started on a worker or the backend is still
    // running (rt::InFlightWork): the frame waits for it, up to workWaitLimitSeconds of wall-clock time.
    FixedStep,
    Paced, // the steady clock, with frames paced at frameDelta of wall-clock time each
};

namespace detail {
struct TimeState {
    double clockNow = 0;         // the engine clock, seconds since start-up
    double lastFrameClock = 0;
    double pendingAdvance = 0;   // clock time added between frames (time away in the background)
    double realOffset = 0;       // time added to the real clock by AdvanceClock
    double unscaledDelta = 0, delta = 0;
    double unscaledTime = 0, time = 0;
    double timeScale = 1;
    double fixedDelta = 0.02;
    double fixedTime = 0, fixedUnscaledTime = 0, fixedUnscaledDelta = 0.02;
    double maximumDelta = 1e12;
    bool inFixedStep = false;
    long long frameCount = 0;
    long long fixedPasses = 0, endOfFramePasses = 0;
    std::chrono::steady_clock::time_point realStart;
    std::chrono::steady_clock::time_point nextPacedFrame; // paced clock: when the next frame may start
    // The wall clock: system time, or a set instant that runs on with the engine clock.
    std::optional<std::chrono::system_clock::time_point> utcBase;
    double utcBaseClock = 0;
    std::optional<std::chrono::seconds> localOffset;
};
} // namespace detail

class Clock {
public:
    Clock(ClockMode mode, double frameDelta, float fixedDeltaTime);
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    detail::TimeState& state() { return _time; }
    const detail::TimeState& state() const { return _time; }

    // Adds time to the clock between frames: the next frame's delta includes it.
    void Advance(double seconds);
    // Moves the engine clock on for the next frame (on the paced clock, first waits for the frame's
    // turn); delta overrides the fixed step's delta for this frame.
    void BeginFrame(std::optional<double> delta);

    // The frame systems: the frame's times, and the fixed-step phase's loop condition (true, with fixed
    // time advanced, while a fixed step is due).
    void StepTime();
    bool FixedStepDue();
    // The fixed-step phase is over for this frame.
    void EndFixedSteps() { _time.inFixedStep = false; }

private:
    ClockMode _mode;
    double _frameDelta;
    detail::TimeState _time;
};

} // namespace engine
