/*
 * A countdown that a poll lowers by one until nothing is left, after which polls answer false and
 * leave it alone.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitForElapsedFrames.h"

#include <algorithm>

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

WaitForElapsedFrames::WaitForElapsedFrames(int numFramesToWait) : _framesLeft(std::max(0, numFramesToWait)) {}

bool WaitForElapsedFrames::keepWaiting() {
    // Tested before the decrement, so 2 answers true, true, false. A negative count stored through
    // SetFramesLeft also ends the wait.
    if (_framesLeft <= 0) return false;
    --_framesLeft;
    return true;
}

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions
