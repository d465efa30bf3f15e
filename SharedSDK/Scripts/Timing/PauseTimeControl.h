#pragma once
// A scene component that freezes the engine's time scale while it is enabled; its enabled state is its
// paused state. Whatever sets the time scale during a pause is undone at the end of that frame, and the
// first positive scale seen is what a resume restores.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <climits>

namespace SharedSDK::Scripts::Timing {

class PauseTimeControl : public engine::Component {
public:
    // The late update runs after every other component's.
    static constexpr int DefaultExecutionOrder = INT_MAX;

    bool IsPaused() const { return enabled(); }
    void SetPaused(bool pause);
    void Pause() { SetPaused(true); }
    void Resume() { SetPaused(false); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    float _previousTimeScale = -1; // -1: none remembered
    bool _initFlag = false;
};

} // namespace SharedSDK::Scripts::Timing

RT_TYPE_NAME(SharedSDK::Scripts::Timing::PauseTimeControl, "SharedSDK.Scripts.Timing.PauseTimeControl")
