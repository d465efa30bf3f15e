#pragma once
// The shine sweep without play control: while enabled it sweeps at once and then every 3 seconds of game
// time (see ButtonShine).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Effects {

class Shine : public engine::Component {
public:
    static constexpr float kLoopSeconds = 3;

    // Editor-set.
    engine::Ref<engine::Transform> shine;
    float speed = 1;
    float offset = 0;
    float minDelay = 0;
    float maxDelay = 0;

    bool animationInProgress = false;

    void Animate();
    void OnEnable() override;

private:
    static engine::Routine Loop(engine::Ref<Shine> self);
};

} // namespace VantorSDK::Scripts::Effects

RT_TYPE_NAME(VantorSDK::Scripts::Effects::Shine, "VantorSDK.Scripts.Effects.Shine")
