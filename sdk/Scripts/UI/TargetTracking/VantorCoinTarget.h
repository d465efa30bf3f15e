#pragma once
// The points counter as a coin target: the coin effect activates it when its coins set off and
// deactivates it when it ends (the owner shows or hides what belongs to the arrival), and bumps it
// through its scale-on-hit effect as coins land.
#include "engine/Ref.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/UI/ScaleOnEventEffect.h"
#include "sdk/Scripts/UI/TargetTracking/TrackedTarget.h"

namespace VantorSDK::Scripts::UI::TargetTracking {

class VantorCoinTarget : public TrackedTarget {
public:
    // Editor-set.
    rt::Event<bool> activated;
    engine::Ref<Scripts::Effects::ScaleOnEventEffect> scaleOnEventEffect;

    void Activate(bool flag) { activated.Raise(flag); }
    void Hit() {
        if (scaleOnEventEffect) scaleOnEventEffect->Hit();
    }
    bool IsScaled() const { return scaleOnEventEffect && scaleOnEventEffect->IsScaled(); }

protected:
    void InsertIntoTargetList() override;
    void RemoveFromTargetList() override;
};

} // namespace VantorSDK::Scripts::UI::TargetTracking

RT_TYPE_NAME(VantorSDK::Scripts::UI::TargetTracking::VantorCoinTarget,
             "VantorSDK.Scripts.UI.TargetTracking.VantorCoinTarget")
