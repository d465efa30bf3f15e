#pragma once
// A wait for frame-stepped routines: ends once the predicate holds, or once the time limit has passed
// in its time base (game time, unscaled time or real time since start-up); then TimedOut is set and the
// action on time-out runs with the elapsed seconds. The clock starts at the first question, not at
// construction.
//
//   auto wait = std::make_shared<WaitUntilWithTimeout>([] { return done; }, 5.0f,
//                                                      [](float elapsed) { ... }, TimeScale::ScaledTime);
//   co_yield wait;
#include "engine/YieldInstruction.h"

#include <cstdint>
#include <functional>

namespace VantorSDK::Scripts::Extensions::YieldInstructions {

class WaitUntilWithTimeout : public engine::CustomYieldInstruction {
public:
    enum class TimeScale : std::int32_t { ScaledTime = 0, UnscaledTime = 1, Realtime = 2 };

    WaitUntilWithTimeout(std::function<bool()> waitUntilThis, float timeOut,
                         std::function<void(float)> doThisOnTimeout = {}, TimeScale timeScale = TimeScale::ScaledTime)
        : _waitUntilThis(std::move(waitUntilThis)), _doThisOnTimeout(std::move(doThisOnTimeout)), _timeOut(timeOut),
          _timeScale(timeScale) {}

    bool keepWaiting() override;
    bool TimedOut() const { return _timedOut; }
    // Seconds since the first question; 0 before it.
    float Elapsed() const;
    // Ready to wait again: no start, not timed out.
    void ClearForReuse();
    void Reset() { ClearForReuse(); }

private:
    double Now() const;

    std::function<bool()> _waitUntilThis;
    std::function<void(float)> _doThisOnTimeout;
    float _timeOut;
    TimeScale _timeScale;
    double _startTime = 0;
    bool _started = false;
    bool _timedOut = false;
};

} // namespace VantorSDK::Scripts::Extensions::YieldInstructions
