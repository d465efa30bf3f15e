/*
 * Turns a time source into frame times in stages: Advance collects extra seconds, BeginFrame folds
 * them into clockNow, StepTime derives the deltas from its change, and FixedStepDue lets fixed
 * time catch up with scaled time. The stages share one TimeState, so BeginFrame must precede
 * StepTime, and StepTime the fixed steps.
 */
#include "engine/Clock.h"

#include <algorithm>
#include <thread>

namespace engine {

Clock::Clock(ClockMode mode, double frameDelta, float fixedDeltaTime) : _mode(mode), _frameDelta(frameDelta) {
    _time.fixedDelta = fixedDeltaTime;
    _time.fixedUnscaledDelta = fixedDeltaTime;
    _time.maximumDelta = 1.0 / 3.0;
    _time.realStart = std::chrono::steady_clock::now();
    _time.nextPacedFrame = _time.realStart;
}

void Clock::Advance(double seconds) {
    if (seconds > 0) _time.pendingAdvance += seconds;
}

void Clock::BeginFrame(std::optional<double> delta) {
    if (_mode == ClockMode::FixedStep) {
        double step = delta.value_or(_frameDelta);
        _time.clockNow += (step > 0 ? step : 0) + _time.pendingAdvance;
    } else {
        if (_mode == ClockMode::Paced) {
            auto now = std::chrono::steady_clock::now();
            if (_time.nextPacedFrame > now) std::this_thread::sleep_until(_time.nextPacedFrame);
            auto pace = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(_frameDelta > 0 ? _frameDelta : 1.0 / 60.0));
            // A late frame does not make the next ones hurry to catch up.
            _time.nextPacedFrame = std::max(_time.nextPacedFrame, now) + pace;
        }
        double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - _time.realStart).count();
        _time.realOffset += _time.pendingAdvance;
        // The max keeps the engine clock from moving backwards.
        _time.clockNow = std::max(_time.clockNow, real + _time.realOffset);
    }
    _time.pendingAdvance = 0;
}

void Clock::StepTime() {
    double now = _time.clockNow;
    double unscaled = std::max(0.0, now - _time.lastFrameClock);
    _time.lastFrameClock = now;
    ++_time.frameCount;
    _time.unscaledDelta = unscaled;
    _time.unscaledTime += unscaled;
    // The cap applies before the scale: a 2-second frame with maximumDelta 1/3 and timeScale 0.5
    // gives about 0.167, while unscaledDelta stays 2.
    _time.delta = std::min(unscaled, _time.maximumDelta) * _time.timeScale;
    _time.time += _time.delta;
}

bool Clock::FixedStepDue() {
    // Without the first test a zero fixedDelta would keep the caller's loop going forever. The
    // 1e-9 absorbs rounding: at time 0.05 with fixedDelta 0.02, steps end at 0.02 and 0.04, and
    // the third call returns false.
    if (_time.fixedDelta <= 0 || _time.fixedTime + _time.fixedDelta > _time.time + 1e-9) return false;
    _time.fixedTime += _time.fixedDelta;
    _time.fixedUnscaledDelta = _time.timeScale > 0 ? _time.fixedDelta / _time.timeScale : _time.fixedDelta;
    _time.fixedUnscaledTime += _time.fixedUnscaledDelta;
    _time.inFixedStep = true;
    return true;
}

} // namespace engine
