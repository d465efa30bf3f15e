#pragma once
// Keeps a routine waiting while any watched layer of an animator is still in the first pass of its
// current state (normalized time below 1). A missing, destroyed or inactive animator ends the wait.
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/YieldInstruction.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <functional>

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

class WaitWhileAnimating : public engine::CustomYieldInstruction {
public:
    // Bit i of the mask watches layer i (bit index taken modulo 32). With waitAtLeastOneFrame the first
    // poll keeps waiting whatever the animator does. onFinished runs once, when the wait ends.
    WaitWhileAnimating(engine::Animator* animator, std::int32_t animationLayerMask, bool waitAtLeastOneFrame,
                       std::function<void()> onFinished = {});

    bool keepWaiting() override;

    const engine::Ref<engine::Animator> Animator;
    const std::int32_t AnimationLayerMask;

private:
    int _animatorLayerCount;
    std::function<void()> _onFinished;
    bool _waitAtLeastOneFrame;
    bool _finishedFlag = false;
};

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::YieldInstructions::WaitWhileAnimating,
             "SharedSDK.Scripts.Extensions.YieldInstructions.WaitWhileAnimating")
