/*
 * Implements the real-time wait with one field: a negative _until means unarmed, so the next poll
 * sets the deadline.
 */
#include "engine/YieldInstruction.h"

#include "engine/Time.h"

namespace engine {

bool WaitForSecondsRealtime::keepWaiting() {
    double now = Time::realtimeSinceStartupAsDouble();
    if (_until < 0) _until = now + _seconds;
    if (now < _until) return true;
    _until = -1;
    return false;
}

} // namespace engine
