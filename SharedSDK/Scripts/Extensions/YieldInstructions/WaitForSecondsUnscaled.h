#pragma once
// Waits seconds of the SDK clock (TimeEx): unscaled time that does not count the time spent paused.
#include "engine/YieldInstruction.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

class WaitForSecondsUnscaled : public engine::CustomYieldInstruction {
public:
    // A negative value raises ArgumentOutOfRangeException "seconds"; zero does not wait.
    explicit WaitForSecondsUnscaled(float seconds);

    bool keepWaiting() override;

private:
    float _timeRemaining;
};

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::YieldInstructions::WaitForSecondsUnscaled,
             "SharedSDK.Scripts.Extensions.YieldInstructions.WaitForSecondsUnscaled")
