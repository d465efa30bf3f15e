#pragma once
// Waits a number of frames: it answers "keep waiting" exactly that many polls and resumes at the next.
#include "engine/YieldInstruction.h"
#include "runtime/TypeName.h"

namespace SharedSDK::Scripts::Extensions::YieldInstructions {

class WaitForElapsedFrames : public engine::CustomYieldInstruction {
public:
    // Negative counts wait no frame, like 0.
    explicit WaitForElapsedFrames(int numFramesToWait);

    bool keepWaiting() override;
    int FramesLeft() const { return _framesLeft; }
    void SetFramesLeft(int framesLeft) { _framesLeft = framesLeft; }

private:
    int _framesLeft;
};

} // namespace SharedSDK::Scripts::Extensions::YieldInstructions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::YieldInstructions::WaitForElapsedFrames,
             "SharedSDK.Scripts.Extensions.YieldInstructions.WaitForElapsedFrames")
