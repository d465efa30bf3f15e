#pragma once
// The code screen's controller for an e-mail change: one pass of the screen, from the code to the current
// address through the one to the new address to the confirmation. Verification completes once: with the
// reply that ended the pass, or cancelled when the player leaves or the codes are used up.
#include "runtime/TaskCompletionSource.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Verification/VerificationController.h"

namespace VantorSDK::Scripts::Account {

class ChangeEmailVerification : public Verification::VerificationController {
public:
    ChangeEmailVerification(Verification::IVerificationHandler* handler, std::string desiredEmail, ChangeEmail::Response lastResponse);

    rt::TaskCompletionSource<ChangeEmail::Response> Verification;

    void AboutToShowVerificationView() override;
    void Verify(std::string verificationCode) override;
    void UserWantsToCancel() override;
    void UserHasVerified() override;

    // The request of one typed code (Verify starts it).
    static rt::Task<void> VerifyAsync(std::shared_ptr<ChangeEmailVerification> self, std::string verificationCode);
    const ChangeEmail::Response& LastResponse() const { return _lastResponse; }

private:
    void DisplayVerificationAlert();

    std::string _desiredEmail;
    ChangeEmail::Response _lastResponse;
};

} // namespace VantorSDK::Scripts::Account
