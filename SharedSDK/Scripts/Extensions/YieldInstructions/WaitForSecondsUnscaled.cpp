/*
 * Counts the seconds down by the unscaled delta of TimeEx and ends at the first poll that finds
 * nothing left.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForSecondsUnscaled.h"

#include "SharedSDK/Scripts/Timing/TimeEx.h"
#include "runtime/Exceptions.h"

#include <algorithm>

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

WaitForSecondsUnscaled::WaitForSecondsUnscaled(float seconds) : _timeRemaining(seconds) {
    if (seconds < 0) throw rt::ArgumentOutOfRangeException("seconds");
}

bool WaitForSecondsUnscaled::keepWaiting() {
    float remaining = _timeRemaining;
    if (remaining > 0) {
        // The poll that uses up the rest still answers true, so the wait ends one poll later: 0.5
        // with deltas of 0.25 answers true, true, false. The clamp keeps an overshoot from leaving
        // a negative rest.
        _timeRemaining = std::max(0.0f, remaining - Timing::TimeEx::unscaledDeltaTime());
        return true;
    }
    return false;
}

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions
