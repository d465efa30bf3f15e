#pragma once
// What a verification controller may ask of the code screen that runs it.
#include <string>

namespace VantorSDK::Scripts::Verification {

class IVerificationHandler {
public:
    virtual ~IVerificationHandler() = default;
    // The title and body lines (write-only).
    virtual void SetTopText(std::string text) = 0;
    virtual void SetBodyText(std::string text) = 0;
    // A wrong code: the boxes are emptied and the player may type the next one.
    virtual void SetInvalidCode() = 0;
    // The code could not be checked (the request failed): the busy indicator goes, the boxes are
    // emptied and the standard "Oops!" alert shows; the screen stays open for another try.
    virtual void SetCheckFailed() = 0;
    // The backend refuses further codes: the controller's UserWantsToCancel follows.
    virtual void SetRetriesExhausted() = 0;
    // The code was accepted: the verified animation plays, then the controller's UserHasVerified.
    virtual void SetVerificationComplete() = 0;
    // The controller is done: the screen drops it.
    virtual void SetFinished() = 0;
    virtual void ResetUI() = 0;
    // Hides the screen at once and drops the controller.
    virtual void AbortVerification() = 0;
};

} // namespace VantorSDK::Scripts::Verification
