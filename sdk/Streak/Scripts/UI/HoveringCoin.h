#pragma once
// The coin beside the in-game streak-point panel: it pulses with every arriving coin of the level's
// streak-coin stream and spins while its animation's current state is tagged "Hovering"; "Hide" ends the
// spin.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"

namespace VantorSDK::Streak::Scripts::UI {

class HoveringCoin : public engine::Component {
public:
    static constexpr const char* kHide = "Hide";
    static constexpr const char* kHovering = "Hovering";

    // Editor-set.
    engine::Ref<VantorSDK::Scripts::Effects::ScaleOnEventEffect> scalingHitEffect;
    engine::Ref<engine::Animator> coinAnimator;

    void Ping();
    void Finish();
    bool IsScaled() const;
    bool IsSpinning() const;
    bool IsHovering() const { return IsScaled() || IsSpinning(); }

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::HoveringCoin, "VantorSDK.Streak.Scripts.UI.HoveringCoin")
