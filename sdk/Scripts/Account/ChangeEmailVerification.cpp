/*
 * Runs one pass of the code screen for an e-mail change: it shows which address the current code
 * went to, sends each typed code to the backend and follows the reply. _lastResponse is the shared
 * state. It chooses the texts on the screen, is replaced when the backend asks for a further code,
 * and at the end becomes the result of Verification. A confirmed change is announced in two steps:
 * VerifyAsync stores the reply and tells the handler, and UserHasVerified then completes
 * Verification.
 */
#include "sdk/Scripts/Account/ChangeEmailVerification.h"

#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/General/Alert.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Account {

using Code = ChangeEmail::ChangeEmailResponseCode;

// lastResponse is the reply that made the code screen necessary. It must ask for a code to the
// current or the new address, because the first display aborts the pass on any other reply, a null
// one included.
ChangeEmailVerification::ChangeEmailVerification(Verification::IVerificationHandler* handler, std::string desiredEmail,
                                                 ChangeEmail::Response lastResponse)
    : VerificationController(handler, "ChangeEmailVerification"), _desiredEmail(std::move(desiredEmail)),
      _lastResponse(std::move(lastResponse)) {}

void ChangeEmailVerification::AboutToShowVerificationView() { DisplayVerificationAlert(); }

void ChangeEmailVerification::DisplayVerificationAlert() {
    auto* handler = Handler();
    if (!handler) return;
    handler->ResetUI();
    // The address stays empty unless the reply succeeded. A missing reply counts as InternalError
    // on the next line, so it takes the unhandled branch and ends the pass.
    const std::string address = _lastResponse && _lastResponse->Success() ? _lastResponse->Result().VerifyEmail : std::string();
    const Code code = _lastResponse ? _lastResponse->ResponseCode() : Code::InternalError;
    std::string title, message;
    if (code == Code::NewEmailVerification) {
        title = "Verify New Email";
        message = "Please check " + address + " for a 6 digit code to confirm your change.";
    } else if (code == Code::CurrentEmailVerification) {
        title = "Verify Current Email";
        message = "Please check " + address + " for a 6 digit code.";
    } else {
        Log().LogError(rt::Format("DisplayVerificationAlert(): Unhandled action: {0}", rt::EnumToString(code)));
        handler->AbortVerification();
        return;
    }
    handler->SetTopText(title);
    handler->SetBodyText(rt::Format(kVERIFICATION_CODE_SUBJECT, address));
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
}

void ChangeEmailVerification::Verify(std::string verificationCode) {
    // The controller must already be owned by a shared_ptr, as shared_from_this needs an owner.
    auto self = std::static_pointer_cast<ChangeEmailVerification>(shared_from_this());
    rt::Forget(VerifyAsync(std::move(self), std::move(verificationCode)), "ChangeEmailVerification.Verify");
}

// A plain task: it holds its controller, and answers through the screen only while the screen lives.
rt::Task<void> ChangeEmailVerification::VerifyAsync(std::shared_ptr<ChangeEmailVerification> self, std::string verificationCode) {
    auto ready = FirebaseScripts::FirebaseManager::WaitForReadyAsync(true);
    auto* manager = co_await ready;
    nlohmann::ordered_json request = {{"code", verificationCode}, {"newEmail", self->_desiredEmail}};
    auto call = manager->CallHttpsFunctionAsync<ChangeEmail::ServerResponse, ChangeEmail::ChangeEmailResult, Code>(
        ChangeEmail::kCHANGE_EMAIL_FUNC, std::move(request));
    // Settle turns a failed request into a value, so the failure can be answered on the screen
    // below instead of leaving the coroutine as an exception.
    auto settled = co_await rt::Settle(call);
    auto* handler = self->Handler();
    if (!handler) co_return;
    if (!settled) {
        // The check could not be made: the screen stays open for another try.
        self->Log().Log(settled.Failure(), "Verify");
        handler->SetCheckFailed();
        co_return;
    }
    ChangeEmail::Response reply = settled.Value();
    switch (reply->ResponseCode()) {
    case Code::NewEmailVerification:
    case Code::CurrentEmailVerification:
        // The reply has to be stored before the display, which takes title and address from
        // _lastResponse. Otherwise the second step would name the first address again.
        self->_lastResponse = reply;
        handler->ResetUI();
        self->DisplayVerificationAlert();
        break;
    case Code::WrongCodeRetry:
        self->Log().Log("wrong code, retry");
        handler->SetInvalidCode();
        break;
    case Code::RetriesExhausted:
        handler->AbortVerification();
        RetriesExhaustedAlert();
        ShowAccountView(false);
        self->Verification.TrySetCanceled();
        handler->SetFinished();
        break;
    case Code::EmailChangedSuccessfully:
        // Verification stays open here; UserHasVerified completes it with the reply stored on this
        // line.
        self->_lastResponse = reply;
        handler->SetVerificationComplete();
        break;
    default:
        self->Log().LogError(rt::Format("Unexpected response code: {0}", rt::EnumToString(reply->ResponseCode())));
        Popups::Alert::SomethingWentWrong(nullptr)->Show();
        handler->AbortVerification();
        self->Verification.TrySetCanceled();
        break;
    }
}

void ChangeEmailVerification::UserWantsToCancel() {
    try {
        HideVerificationView();
        ShowAccountView(false);
        Verification.TrySetCanceled();
    } catch (...) {
        Log().Log(std::current_exception(), "UserWantsToCancel");
    }
    // This stands after the try block, so the handler is told the pass is over even if hiding the
    // view threw.
    if (auto* handler = Handler()) handler->SetFinished();
}

void ChangeEmailVerification::UserHasVerified() {
    Log().Log("Done verifying!");
    HideVerificationView();
    Verification.TrySetResult(_lastResponse);
    if (auto* handler = Handler()) handler->SetFinished();
}

} // namespace VantorSDK::Scripts::Account
