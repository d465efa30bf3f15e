#pragma once
// The code screen's controller for an account deletion: one pass of the screen for the code the
// "deleteAccount" reply sent. It ends by raising OnVerified (the account is gone) or OnCancelled.
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TaskCombinators.h"
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"
#include "sdk/Scripts/Verification/VerificationController.h"

namespace VantorSDK::Scripts::Account {

// The reply of a settled code request read into reply; the call's or the reading's failure, else null.
std::exception_ptr ReadActionReply(rt::Settled<FirebaseScripts::CallableFunctionResult>& settled,
                                   std::optional<Data::Model::ActionRequestResult>& reply);

class DeleteAccountVerification : public Verification::VerificationController {
public:
    static constexpr const char* kHANDLE_DELETE_VERIFICATION_FUNC = "handleDeleteVerification";

    DeleteAccountVerification(Verification::IVerificationHandler* handler, Data::Model::ActionRequestResult lastResult);

    rt::Event<Data::Model::DeleteAccountResult> OnVerified;
    rt::Event<> OnCancelled;

    void AboutToShowVerificationView() override;
    void Verify(std::string verificationCode) override;
    void UserWantsToCancel() override;
    void UserHasVerified() override;

    static rt::Task<void> VerifyAsync(std::shared_ptr<DeleteAccountVerification> self, std::string verificationCode);

private:
    void RestoreAccountView() const;

    Data::Model::ActionRequestResult _lastResult;
    // The account view's deactivate-when-hidden flag before the code screen opened.
    bool _restoreDisableState = false;
};

} // namespace VantorSDK::Scripts::Account
