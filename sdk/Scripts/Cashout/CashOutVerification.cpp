/*
 * Runs the code check of a held cash-out: the last server answer decides the screen texts, a typed
 * code goes to the backend, and the reply picks the next step. _lastResult is the shared state:
 * the constructor fills it, HandleVerificationCodeResult replaces it with a readable reply, and
 * DisplayVerificationAlert reads the action and address from it. Verify starts a task that keeps
 * the controller alive while the handler may go, so the handler is fetched again and tested for
 * null after the waits. UserHasVerified and UserWantsToCancel end a showing: hide, navigate, raise
 * the event, then SetFinished.
 */
#include "sdk/Scripts/Cashout/CashOutVerification.h"

#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/UIController.h"

#include <array>

namespace VantorSDK::Scripts::Verification {

using Data::Model::ActionRequestResult;
using UI::UIController;

// The result does two jobs: DisplayVerificationAlert takes its texts from it, and
// HandleVerificationCodeResult uses it to tell whether a reply means that a code was sent. An
// action added to the table therefore needs no further branch there.
std::optional<CashOutVerification::Texts> CashOutVerification::TextsFor(const std::string& action) {
    static constexpr std::array<std::pair<std::string_view, Texts>, 5> kTexts{{
        {ActionRequestResult::VantorEmailChangeConfirmation,
         {"Verify Old Email", "Verify Old Vantor Email!",
          "It looks like you recently changed your email. Please check {0} for a 6 digit code."}},
        {ActionRequestResult::VantorEmailChangeVerification,
         {"Verify Vantor Email", "Verify Vantor Email!", "To make sure this is you, please check {0} for a 6 digit code."}},
        {ActionRequestResult::VantorEmailVerification,
         {"Verify Vantor Email", "Verify Vantor Email!",
          "You'll need to verify your Vantor email! Please check {0} for a 6 digit code."}},
        {ActionRequestResult::CashoutEmailVerification,
         {"Verify Cash Out Email", "Verify Cash Out Email!", "To complete your cash out, please check {0} for a 6 digit code."}},
        {ActionRequestResult::CashoutEmailConfirmation,
         {"Confirm Cash Out", "Confirm Cash Out Email!",
          "To confirm the email you want to cash out to, please check {0} for a 6 digit code."}},
    }};
    for (const auto& [name, texts] : kTexts)
        if (name == action) return texts;
    return std::nullopt;
}

CashOutVerification::CashOutVerification(IVerificationHandler* handler, ActionRequestResult lastResult)
    : VerificationController(handler, "CashOutVerification"), _lastResult(std::move(lastResult)) {}

// The first showing takes the same path as a later re-titling, so both read _lastResult.
void CashOutVerification::AboutToShowVerificationView() { DisplayVerificationAlert(); }

void CashOutVerification::DisplayVerificationAlert() {
    auto* handler = Handler();
    if (!handler) return;
    // The reset comes before the lookup, so an unknown action leaves a reset screen with no new
    // texts and no alert, just the log line.
    handler->ResetUI();
    const std::string action = _lastResult.Action.value_or("");
    auto texts = TextsFor(action);
    if (!texts) {
        Log().LogError("DisplayVerificationAlert(): Unhandled action: " + action);
        return;
    }
    const std::string email = _lastResult.Email.value_or("");
    handler->SetTopText(texts->TopText);
    handler->SetBodyText(rt::Format(kVERIFICATION_CODE_SUBJECT, email));
    auto alert = std::make_shared<Popups::Alert>(texts->AlertTitle, rt::Format(texts->AlertMessage, email), true);
    alert->SetPositiveButton("Okay!", nullptr, true).Show();
}

// Platform and currency are read when a code is sent, not when the screen opens, so a change
// between two tries reaches the second request. The throw for a missing view is caught in
// VerifyAsync and ends like a failed call.
nlohmann::ordered_json CashOutVerification::BuildRequest(const std::string& code) {
    auto* cashOut = Cashout::CashOut::Instance->Get();
    if (!cashOut) throw rt::InvalidOperationException("there is no cash-out view to name the platform and currency");
    nlohmann::ordered_json request = {{"code", code},
                                      {"transferVia", rt::ToUpperInvariant(cashOut->CurrentPlatform.name)}};
    if (!cashOut->CurrentCurrency.symbol.empty()) request["currency"] = cashOut->CurrentCurrency.symbol;
    return request;
}

void CashOutVerification::Verify(std::string verificationCode) {
    // shared_from_this needs a controller that a shared_ptr already owns; one on the stack would
    // throw here.
    auto self = std::static_pointer_cast<CashOutVerification>(shared_from_this());
    rt::Forget(VerifyAsync(std::move(self), std::move(verificationCode)), "CashOutVerification.Verify");
}

// A plain task: it holds its controller, and answers through the screen only while the screen lives.
rt::Task<void> CashOutVerification::VerifyAsync(std::shared_ptr<CashOutVerification> self, std::string verificationCode) {
    // A request that cannot be built and a call that fails both end up in this pointer, so one
    // branch below answers both. It also moves the handling out of the catch block, where co_await
    // is not allowed.
    std::exception_ptr failure;
    nlohmann::ordered_json request;
    try {
        request = BuildRequest(verificationCode);
    } catch (...) {
        failure = std::current_exception();
    }
    std::optional<FirebaseScripts::CallableFunctionResult> reply;
    if (!failure) {
        auto ready = FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(0);
        auto* manager = co_await ready;
        auto call = manager->CallHttpsFunctionAsync(kHANDLE_VERIFICATION_CODE_FUNC, std::move(request));
        // Settle hands back the call's failure as a value, so the code below still runs and can
        // tell the screen.
        auto settled = co_await rt::Settle(call);
        if (settled)
            reply = settled.Value();
        else
            failure = settled.Failure();
    }
    // The screen may have let go of the controller during the waits; the reply is then dropped and
    // _lastResult stays as it was.
    auto* handler = self->Handler();
    if (!handler) co_return;
    if (failure) {
        // The code could not be checked: the screen stays open for another try, and says so.
        self->Log().LogError("Failed send the verification code. " + rt::ExceptionMessage(failure));
        self->Log().Log(failure, "Verify");
        handler->SetCheckFailed();
        co_return;
    }
    // With no failure, the settled call has set reply. A reply without data goes on as null and is
    // rejected there as malformed.
    self->HandleVerificationCodeResult(reply->HasData() ? &reply->Data() : nullptr);
}

void CashOutVerification::HandleVerificationCodeResult(const nlohmann::ordered_json* data) {
    auto* handler = Handler();
    if (!handler) return;
    try {
        // The throw shares the catch below with a failing From. In both cases _lastResult keeps
        // the earlier answer.
        if (!data || !data->is_object()) throw rt::NullReferenceException("the answer to the code is not a dictionary");
        _lastResult = ActionRequestResult::From(*data);
    } catch (...) {
        Log().Log(std::current_exception(), "HandleVerificationCodeResult");
        handler->SetInvalidCode();
        return;
    }
    try {
        const std::string action = _lastResult.Action.value_or("");
        if (action == ActionRequestResult::RetriesExhausted) {
            Log().LogVerbose("retries exhausted");
            RetriesExhaustedAlert();
            handler->SetRetriesExhausted();
        } else if (action == ActionRequestResult::CodeWrongRetry) {
            handler->SetInvalidCode();
        } else if (action == ActionRequestResult::CashoutCreated) {
            // This only tells the screen; navigation and OnVerified wait for UserHasVerified.
            handler->SetVerificationComplete();
        } else if (action == ActionRequestResult::InternalServerError) {
            Log().LogError("internal server error");
            // The dismiss callback owns the controller, so UserWantsToCancel has a live object
            // even if the screen lets go first.
            auto self = std::static_pointer_cast<CashOutVerification>(shared_from_this());
            auto alert = Popups::Alert::SomethingWentWrong(nullptr);
            // However the alert goes, the showing ends.
            alert->SetOnDismiss([self] { self->UserWantsToCancel(); });
            alert->Show();
        } else if (TextsFor(action)) {
            // _lastResult already holds the new action and address, so the screen is re-titled
            // from them.
            DisplayVerificationAlert();
        } else {
            Log().LogError("HandleCashoutType: unexpected action '" + action + "'");
            handler->SetInvalidCode();
        }
    } catch (...) {
        Log().Log(std::current_exception(), "HandleCashoutType");
        // The handler is fetched again because the step that threw may have unbound the screen.
        if (auto* screen = Handler()) screen->SetInvalidCode();
    }
}

void CashOutVerification::UserHasVerified() {
    // The screen may hold the last handle: keep this controller until the announcement is out.
    auto keep = shared_from_this();
    Log().Log("Done verifying!");
    HideVerificationView();
    if (auto* ui = UIController::Instance()) {
        // The animation is switched off before ToCashOut, which does the showing.
        ui->ChangeShowAnimation(UIController::View::CashOut, UIController::ShowAnimation::None);
        ui->ToCashOut();
    }
    OnVerified->Raise();
    // A subscriber to OnVerified may have closed the screen, so the handler is asked for again.
    if (auto* handler = Handler()) handler->SetFinished();
}

void CashOutVerification::UserWantsToCancel() {
    auto keep = shared_from_this();
    // An exception from hiding, navigating or a subscriber is held back until SetFinished has run,
    // so the screen does not stay bound; then the caller gets it.
    std::exception_ptr failure;
    try {
        HideVerificationView();
        if (auto* ui = UIController::Instance()) {
            ui->DisableObjectWhenHidden(UIController::View::CashOut, true);
            ui->ToDashboard();
        }
        OnCancelled->Raise();
    } catch (...) {
        failure = std::current_exception();
    }
    if (auto* handler = Handler()) handler->SetFinished();
    if (failure) std::rethrow_exception(failure);
}

} // namespace VantorSDK::Scripts::Verification
