#pragma once
// A shine that sweeps across a button or image: the shine's local x moves linearly to offset, then jumps
// back to minus offset, after a random delay; a loop asks for a sweep at once and then every 3 seconds.
// Code starts and stops it (PlayShine, StopShine); a sweep in progress always finishes.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Effects {

class ButtonShine : public engine::Component {
public:
    static constexpr float kLoopSeconds = 3;

    // Editor-set.
    engine::Ref<engine::Transform> shine;
    float speed = 1;  // seconds per sweep
    float offset = 0; // local x of the sweep's end; it restarts from minus offset
    float minDelay = 0;
    float maxDelay = 0;
    bool isLooping = false;
    bool autoPlay = false;
    bool useUnscaledTime = false;

    bool animationInProgress = false;
    bool canPlay = true;

    void PlayShine();
    void StopShine();
    // One sweep, unless one is in progress or playing is stopped.
    void Animate();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Routine Loop(engine::Ref<ButtonShine> self);
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::ButtonShine, "VantorSDK.Scripts.Effects.ButtonShine")
