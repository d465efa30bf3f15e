/*
 * Passes coin arrivals to the scale effect and the hide trigger to the animator, and asks those
 * two whether the coin still moves instead of keeping state of its own.
 */
#include "sdk/Streak/Scripts/UI/HoveringCoin.h"

#include "engine/GameObject.h"

namespace VantorSDK::Streak::Scripts::UI {

void HoveringCoin::Ping() {
    if (scalingHitEffect) scalingHitEffect->Hit();
}

void HoveringCoin::Finish() {
    if (coinAnimator) coinAnimator->SetTrigger(kHide);
}

bool HoveringCoin::IsScaled() const { return scalingHitEffect && scalingHitEffect->enabled() && scalingHitEffect->IsScaled(); }

bool HoveringCoin::IsSpinning() const {
    // The tag is read from layer 0, so an animator without layers counts as not spinning.
    return gameObject()->activeInHierarchy() && coinAnimator && coinAnimator->layerCount() > 0 &&
           coinAnimator->GetCurrentAnimatorStateInfo(0).IsTag(kHovering);
}

void HoveringCoin::OnEnable() {
    if (scalingHitEffect) scalingHitEffect->ResetScale();
}

void HoveringCoin::OnDisable() {
    if (scalingHitEffect) scalingHitEffect->ResetScale();
}

} // namespace VantorSDK::Streak::Scripts::UI
