#pragma once
// Whether animators are still playing, and an awaitable end of their masked layers' animations.
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <cstdint>

namespace SharedSDK::Scripts::Extensions {

class AnimatorExtensions {
public:
    AnimatorExtensions() = delete;

    // The layer's current state is in its first pass (normalized time below 1); false for null.
    static bool IsPlaying(const engine::Animator* animator, int animationLayer);
    // Any layer is; false for null or an animator without layers.
    static bool IsPlayingAny(const engine::Animator* animator);
    // The clip plays on one of the layers 0..30 whose bit is set in the mask; false for null.
    static bool IsPlayingClip(const engine::Animator* animator, const engine::AnimationClip* clip,
                              std::int32_t animationLayerMask);
    // Waits on the routine host until the masked layers stop playing (see WaitWhileAnimating).
    static rt::Task<> WaitForAnimationAsync(engine::Animator* animator, std::int32_t animationLayerMask,
                                            bool waitAtLeastOneFrame);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::AnimatorExtensions, "SharedSDK.Scripts.Extensions.AnimatorExtensions")
