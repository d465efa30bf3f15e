/*
 * Uses the component's enabled flag as the pause state, remembering a positive time scale on
 * pausing and putting it back on resuming or destruction.
 */
#include "SharedSDK/Scripts/Timing/PauseTimeControl.h"

#include "engine/Math.h"
#include "engine/Time.h"

namespace SharedSDK::Scripts::Timing {

void PauseTimeControl::SetPaused(bool pause) {
    _initFlag = true;
    // A repeated pause must stop here: reading the scale again would find 0 and forget the
    // remembered one.
    if (pause == enabled()) return;
    if (pause) {
        float scale = engine::Time::timeScale();
        _previousTimeScale = scale > 0 ? scale : -1;
        engine::Time::SetTimeScale(0);
    } else {
        if (_previousTimeScale > 0) engine::Time::SetTimeScale(_previousTimeScale);
        _previousTimeScale = -1;
    }
    SetEnabled(pause);
}

// Placed in a scene it starts running (disabled) unless code paused it before it woke.
void PauseTimeControl::Awake() {
    if (!_initFlag) SetPaused(false);
}

void PauseTimeControl::LateUpdate() {
    float scale = engine::Time::timeScale();
    if (engine::Mathf::Approximately(scale, 0)) return;
    if (!(_previousTimeScale > 0) && scale > 0) _previousTimeScale = scale;
    engine::Time::SetTimeScale(0);
}

// Without this, destroying a paused control would leave the time scale at 0.
void PauseTimeControl::OnDestroy() { SetPaused(false); }

} // namespace SharedSDK::Scripts::Timing
