/*
 * Runs one pass of code checking for an account deletion, from preparing the screen to reporting
 * the outcome. AboutToShowVerificationView must come first, because it saves the account view flag
 * that the closing steps hand back. Verify then starts a task that sends the code to the backend
 * and turns the reply into a screen state, an event or both. A correct code only marks the screen
 * complete; OnVerified is raised later, in UserHasVerified.
 */
#include "sdk/Scripts/Account/DeleteAccountVerification.h"

#include "platform/navigation/View.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/UI/UIController.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Account {

using Data::Model::ActionRequestResult;
using Data::Model::DeleteAccountResult;

std::exception_ptr ReadActionReply(rt::Settled<FirebaseScripts::CallableFunctionResult>& settled,
                                   std::optional<ActionRequestResult>& reply) {
    if (!settled) return settled.Failure();
    try {
        // If the conversion throws, reply keeps its earlier value, so the caller may dereference
        // it only after a null return.
        reply = ActionRequestResult::From(&settled.Value());
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

DeleteAccountVerification::DeleteAccountVerification(Verification::IVerificationHandler* handler, ActionRequestResult lastResult)
    : VerificationController(handler, "DeleteAccountVerification"), _lastResult(std::move(lastResult)) {
    General::WithEmptyHandler(OnVerified);
    General::WithEmptyHandler(OnCancelled);
}

void DeleteAccountVerification::AboutToShowVerificationView() {
    // The account view stays alive behind the code screen.
    if (auto* ui = UI::UIController::Instance())
        if (auto* account = ui->GetUIView(UI::UIController::View::Account)) {
            // The flag is read before it is overwritten; in the other order RestoreAccountView
            // would hand back false for every view.
            _restoreDisableState = account->deactivateGameObjectWhenHidden;
            account->deactivateGameObjectWhenHidden = false;
        }
    auto* handler = Handler();
    if (!handler) return;
    // With no address in the reply the texts are still built: the alert then has nothing between
    // "Please check" and "for a 6 digit code."
    const std::string email = _lastResult.Email.value_or("");
    handler->ResetUI();
    handler->SetTopText("Verify Vantor Email");
    handler->SetBodyText(rt::Format(kVERIFICATION_CODE_SUBJECT, email));
    auto alert = std::make_shared<Popups::Alert>(
        "Verify Vantor Email!", "You'll need to verify your Vantor email! Please check " + email + " for a 6 digit code.", true);
    alert->SetPositiveButton("Okay!", nullptr, true).Show();
}

void DeleteAccountVerification::RestoreAccountView() const { ShowAccountView(_restoreDisableState); }

// The controller must already be owned by a shared_ptr, or shared_from_this throws. The pointer
// moves into the task, which nobody awaits, so the controller outlives the call even if its owner
// lets go.
void DeleteAccountVerification::Verify(std::string verificationCode) {
    auto self = std::static_pointer_cast<DeleteAccountVerification>(shared_from_this());
    rt::Forget(VerifyAsync(std::move(self), std::move(verificationCode)), "DeleteAccountVerification.Verify");
}

// A plain task: it holds its controller, and answers through the screen only while the screen lives.
rt::Task<void> DeleteAccountVerification::VerifyAsync(std::shared_ptr<DeleteAccountVerification> self, std::string verificationCode) {
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    nlohmann::ordered_json request = {{"code", verificationCode}};
    auto call = manager->CallHttpsFunctionAsync(kHANDLE_DELETE_VERIFICATION_FUNC, std::move(request));
    // Settling keeps a failed call as a value instead of throwing here, so a failure and a reply
    // both pass through the handler check below.
    auto settled = co_await rt::Settle(call);
    // Fetched only after the wait, because the screen can close while the call runs. With no
    // handler the task ends without raising an event.
    auto* handler = self->Handler();
    if (!handler) co_return;
    std::optional<ActionRequestResult> reply;
    std::exception_ptr failure = ReadActionReply(settled, reply);
    if (failure) {
        // The check could not be made: the screen stays open for another try.
        self->Log().Log(failure, "Verify");
        handler->SetCheckFailed();
        co_return;
    }
    switch (reply->ToAccountDeleteResult()) {
    case DeleteAccountResult::Success:
        self->Log().Log("verification complete");
        // No event is raised in this branch; OnVerified waits for UserHasVerified.
        handler->SetVerificationComplete();
        break;
    case DeleteAccountResult::Failure:
        handler->AbortVerification();
        handler->SetFinished();
        Popups::Alert::SomethingWentWrong(nullptr)->Show();
        // The waiting deletion ends as cancelled.
        self->OnCancelled.Raise();
        break;
    case DeleteAccountResult::WrongCodeRetry:
        self->Log().LogVerbose("wrong code, retry");
        handler->SetInvalidCode();
        break;
    case DeleteAccountResult::RetriesExhausted:
        handler->AbortVerification();
        RetriesExhaustedAlert();
        self->RestoreAccountView();
        self->OnCancelled.Raise();
        handler->SetFinished();
        break;
    default:
        // An outcome with no case of its own is logged with its raw action, while the player sees
        // the same state as for a wrong code.
        self->Log().LogError("unexpected code '" + reply->Action.value_or("") + "')");
        handler->SetInvalidCode();
        break;
    }
}

// Exceptions from hiding, restoring or raising are logged and go no further, so SetFinished below
// is still reached.
void DeleteAccountVerification::UserWantsToCancel() {
    try {
        HideVerificationView();
        RestoreAccountView();
        OnCancelled.Raise();
    } catch (...) {
        Log().Log(std::current_exception(), "UserWantsToCancel");
    }
    if (auto* handler = Handler()) handler->SetFinished();
}

void DeleteAccountVerification::UserHasVerified() {
    if (auto* handler = Handler()) handler->SetFinished();
    Log().Log("Done verifying!");
    HideVerificationView();
    // Raised before the account view gets its flag back, whereas the cancel path restores the view
    // first.
    OnVerified.Raise(DeleteAccountResult::Success);
    RestoreAccountView();
}

} // namespace VantorSDK::Scripts::Account
