/*
 * Decides, each time it is asked, whether a wait goes on: the first question sets the start time,
 * then the predicate is tried before the limit.
 */
#include "sdk/Scripts/Extensions/YieldInstructions/WaitUntilWithTimeout.h"

#include "engine/Time.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <fmt/format.h>

namespace VantorSDK::Scripts::Extensions::YieldInstructions {

double WaitUntilWithTimeout::Now() const {
    switch (_timeScale) {
    case TimeScale::UnscaledTime: return engine::Time::unscaledTimeAsDouble();
    case TimeScale::Realtime: return engine::Time::realtimeSinceStartupAsDouble();
    case TimeScale::ScaledTime: break;
    }
    return engine::Time::timeAsDouble();
}

float WaitUntilWithTimeout::Elapsed() const { return _started ? static_cast<float>(Now() - _startTime) : 0.0f; }

bool WaitUntilWithTimeout::keepWaiting() {
    if (!_started) {
        _started = true;
        _startTime = Now();
    }
    // A predicate that holds wins even when the limit has passed. Without one, the wait is a plain
    // timer.
    if (_timedOut || (_waitUntilThis && _waitUntilThis())) return false;
    const float elapsed = Elapsed();
    if (elapsed < _timeOut) return true;
    // Set before the action runs, so the action already sees TimedOut as true.
    _timedOut = true;
    Logging::ULog::LogVerbose(fmt::format("{0} timed out after {1:.2f} s!", "WaitUntilWithTimeout", elapsed));
    if (_doThisOnTimeout) _doThisOnTimeout(elapsed);
    return false;
}

void WaitUntilWithTimeout::ClearForReuse() {
    _started = false;
    _startTime = 0;
    _timedOut = false;
}

} // namespace VantorSDK::Scripts::Extensions::YieldInstructions
