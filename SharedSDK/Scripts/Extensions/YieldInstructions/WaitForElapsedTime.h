#pragma once
// Waits a span of scaled game time, then runs an optional action once.
#include "engine/YieldInstruction.h"
#include "runtime/TypeName.h"

#include <functional>

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

class WaitForElapsedTime : public engine::CustomYieldInstruction {
public:
    // A delay of zero or less raises ArgumentOutOfRangeException "delay".
    explicit WaitForElapsedTime(float delay, std::function<void()> onFinished = {});

    // Each poll takes the frame's scaled delta off the delay; the poll that takes it below zero runs the
    // action and answers done, and so does every poll after it.
    bool keepWaiting() override;

private:
    float _delay;
    std::function<void()> _onFinished;
    bool _finished = false;
};

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::YieldInstructions::WaitForElapsedTime,
             "SharedSDK.Scripts.Extensions.YieldInstructions.WaitForElapsedTime")
