/*
 * Polls the animator layers chosen by a bit mask and ends the wait once none of them is below
 * normalized time 1. The number of layers is read once at construction, while the animator's
 * existence and activity are looked up anew when a poll reaches them. A finished animation and an
 * unusable animator lead to the same closing block, which runs the action.
 */
#include "SharedSDK/Scripts/Extensions/YieldInstructions/WaitWhileAnimating.h"

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

WaitWhileAnimating::WaitWhileAnimating(engine::Animator* animator, std::int32_t animationLayerMask,
                                       bool waitAtLeastOneFrame, std::function<void()> onFinished)
    : Animator(animator),
      AnimationLayerMask(animationLayerMask),
      _animatorLayerCount(animator ? animator->layerCount() : 0),
      _onFinished(std::move(onFinished)),
      _waitAtLeastOneFrame(waitAtLeastOneFrame) {}

bool WaitWhileAnimating::keepWaiting() {
    // Comes before any look at the animator, so even a missing one costs one waiting poll. The
    // flag is used up here and does not delay later polls.
    if (_waitAtLeastOneFrame) {
        _waitAtLeastOneFrame = false;
        return true;
    }
    engine::Animator* animator = Animator.Get();
    if (animator && animator->gameObject() && animator->gameObject()->activeInHierarchy()) {
        // Unsigned, so that the shift below brings in zeros even when the top bit of the mask is
        // set.
        auto mask = static_cast<std::uint32_t>(AnimationLayerMask);
        for (int layer = 0; layer < _animatorLayerCount; ++layer) {
            // The remainder keeps the shift below the 32-bit width, beyond which it is undefined.
            // A mask of 5 watches layers 0 and 2, and also 32 and 34 where they exist.
            if (((mask >> (layer % 32)) & 1u) == 0) continue;
            if (animator->GetCurrentAnimatorStateInfo(layer).normalizedTime < 1.0f) return true;
        }
    }
    if (!_finishedFlag) {
        // Set before the call, so a poll made from inside the action cannot start it again.
        _finishedFlag = true;
        if (_onFinished) _onFinished();
    }
    return false;
}

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions
