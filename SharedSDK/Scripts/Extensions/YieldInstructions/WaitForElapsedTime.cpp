/*
 * Each poll subtracts the engine's frame delta from the delay, and a flag makes the end permanent
 * once the delay has dropped below zero.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForElapsedTime.h"

#include "engine/Time.h"
#include "runtime/Exceptions.h"

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

WaitForElapsedTime::WaitForElapsedTime(float delay, std::function<void()> onFinished)
    : _delay(delay), _onFinished(std::move(onFinished)) {
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    if (!(delay > 0)) throw rt::ArgumentOutOfRangeException("delay");
}

bool WaitForElapsedTime::keepWaiting() {
    if (_finished) return false;
    _delay -= engine::Time::deltaTime();
    if (_delay >= 0) return true;
    // Set before the action runs, so a poll made from inside the action, or after it has thrown,
    // answers false and does not run it again.
    _finished = true;
    if (_onFinished) _onFinished();
    return false;
}

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions
