/*
 * Runs the account deletion pages and the backend call behind them. The button handlers move the
 * pages by firing animator triggers; the final confirmation starts ConfirmDeleteForever, which
 * awaits DeleteAccount and turns its result into an event, a page change or an alert.
 * DeleteAccount goes through the code screen if the reply demands it. The local clean-up waits
 * until the player presses the closing page's button.
 */
#include "sdk/Scripts/Account/AccountDeletionHandler.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "platform/backend/FunctionsException.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/TaskCompletionSource.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/AuthHandler.h"
#include "sdk/Scripts/Account/DeleteAccountVerification.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Extensions/ExceptionExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"

namespace VantorSDK::Scripts::Account {

using Data::Model::ActionRequestResult;
using Data::Model::DeleteAccountResult;
using Logging::ULog;

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get("AccountDeletionHandler"); }
} // namespace

void AccountDeletionHandler::PlayClick() {
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->uiButton1.Get());
}

void AccountDeletionHandler::SetTrigger(const char* trigger) {
    if (accountViewAnimator) accountViewAnimator->SetTrigger(trigger);
}

void AccountDeletionHandler::ToggleLoading(bool active) {
    if (loading) loading->SetActive(active);
}

// --- the pages ------------------------------------------------------------------------------------

void AccountDeletionHandler::OnStartDeleteAccountSequence() {
    ULog::LogEvent("account_delete_pressed", {});
    Log().Log("user has started account deletion sequence");
    // Empties the field and locks the button before the page opens, so text from an earlier
    // attempt cannot leave the deletion unlocked.
    if (deleteChallenge) deleteChallenge->SetText("");
    if (submitDeleteChallenge) submitDeleteChallenge->SetInteractable(false);
    SetTrigger(NextTrigger);
    PlayClick();
}

void AccountDeletionHandler::OnUserChangedChallengeText() {
    // Exactly the text: no other letter case, no blanks around it.
    if (submitDeleteChallenge)
        submitDeleteChallenge->SetInteractable(deleteChallenge && deleteChallenge->text() == kUI_DELETE_CHALLENGE);
}

// The text is not compared again here; the step relies on the button being enabled only by
// OnUserChangedChallengeText.
void AccountDeletionHandler::OnUiChallengeSubmitted() {
    Log().Log("OnUiChallengeSubmitted");
    SetTrigger(NextTrigger);
    PlayClick();
}

void AccountDeletionHandler::OnCancelDeleteAccount() {
    ULog::LogEvent("account_delete_canceled", {});
    Log().Log("user has canceled delete sequence");
    SetTrigger(CancelTrigger);
    PlayClick();
}

void AccountDeletionHandler::OnUserAccountClosed() {
    PlayClick();
    HandleAccountDeleted();
}

// --- the deletion ---------------------------------------------------------------------------------

void AccountDeletionHandler::OnConfirmDeleteForever() {
    // A button handler cannot await, so the task is kept in the field and left to run.
    pending = ConfirmDeleteForever();
    rt::Forget(pending, "AccountDeletionHandler.OnConfirmDeleteForever");
}

rt::BoundTask<void> AccountDeletionHandler::ConfirmDeleteForever() {
    PlayClick();
    auto deletion = DeleteAccount();
    // Settle delivers an exception as a value, so thrown failures and the unexpected result below
    // share one error branch.
    auto outcome = co_await rt::Settle(deletion);
    std::exception_ptr failure = outcome.Failure();
    if (!failure) {
        switch (outcome.Value()) {
        case DeleteAccountResult::Success:
            ULog::LogEvent("account_deleted", {});
            SetTrigger(NextTrigger);
            break;
        case DeleteAccountResult::Failure:
            ULog::LogEvent("account_delete_failed", {});
            SomethingWentWrongAbort("Error Code: 17");
            break;
        case DeleteAccountResult::Cancelled:
            ULog::LogEvent("account_delete_canceled", {});
            SetTrigger(AccountDetailsTrigger);
            break;
        default:
            failure = std::make_exception_ptr(rt::ArgumentOutOfRangeException(
                "result", rt::Format("{0} is an unexpected result from DeleteAccount", rt::EnumToString(outcome.Value()))));
            break;
        }
    }
    if (failure) {
        Log().Log(failure, "OnConfirmDeleteForever");
        ULog::LogEvent("account_delete_failed", {});
        // The shown number tells the failures apart: 21 when neither lookup matches, otherwise the
        // library's code plus 30 or 50. A functions code of 7 shows 57. Failures found by
        // ReadActionReply do not get here, as DeleteAccount returns them as Failure, shown as 17.
        int number = 21;
        const platform::backend::FirebaseException* auth = nullptr;
        const platform::backend::FunctionsException* functions = nullptr;
        if (FirebaseScripts::FirebaseUtil::TryGetFirebaseException(failure, auth))
            number = auth->ErrorCode() + 30;
        else if (Extensions::ExceptionExtensions::TryGetException(failure, functions))
            number = static_cast<int>(functions->ErrorCode()) + 50;
        SomethingWentWrongAbort(rt::Format("Error Code: {0}", number));
    }
    // Also clears the indicator that DeleteAccount leaves on when the call fails.
    ToggleLoading(false);
}

rt::BoundTask<DeleteAccountResult> AccountDeletionHandler::DeleteAccount() {
    ToggleLoading(true);
    auto call = FirebaseScripts::FirebaseManager::Instance()->CallHttpsFunctionAsync(kDELETE_ACCOUNT_FUNC);
    auto settled = co_await rt::Settle(call);
    std::optional<ActionRequestResult> reply;
    // The reply may be dereferenced only once this has returned no failure.
    std::exception_ptr failure = ReadActionReply(settled, reply);
    if (failure) {
        // The busy indicator stays until the caller ends.
        Log().Log(failure, "DeleteAccount");
        co_return DeleteAccountResult::Failure;
    }
    // Switched off before the branches, so it does not stay on while the player enters a code.
    ToggleLoading(false);
    Log().LogVerbose(rt::Format("received {0}", reply->ToString()));
    const DeleteAccountResult result = reply->ToAccountDeleteResult();
    switch (result) {
    case DeleteAccountResult::Success:
    case DeleteAccountResult::Failure:
    case DeleteAccountResult::Cancelled: co_return result;
    case DeleteAccountResult::NeedsVerification: {
        auto verified = DeleteAccountWithVerification(*reply);
        auto value = co_await verified;
        co_return value;
    }
    default:
        // Reaches ConfirmDeleteForever as a settled failure, not as a crash.
        throw rt::ArgumentOutOfRangeException(
            "accountResult", rt::Format("accountResult = '{0}' from {1} - unexpected", rt::EnumToString(result), reply->Action.value_or("")));
    }
}

// Turns the code screen's two events into one awaitable result. The reply is taken by value
// because the coroutine outlives the call's arguments.
rt::Task<DeleteAccountResult> AccountDeletionHandler::DeleteAccountWithVerification(ActionRequestResult deleteAccountResult) {
    auto* screen = Verification::VerificationHandler::Instance();
    if (!screen) throw rt::InvalidOperationException("no verification screen in the scene");
    auto controller = std::make_shared<DeleteAccountVerification>(screen, std::move(deleteAccountResult));
    // Both handlers complete the same source, and TrySetResult lets the first answer win. They are
    // attached before Show, so no event can be missed.
    rt::TaskCompletionSource<DeleteAccountResult> done;
    controller->OnCancelled += rt::Delegate<>([done]() mutable { done.TrySetResult(DeleteAccountResult::Cancelled); }, "OnCancelled");
    controller->OnVerified += rt::Delegate<DeleteAccountResult>([done](DeleteAccountResult result) mutable { done.TrySetResult(result); },
                                                                "OnVerified");
    screen->Show(controller);
    auto finished = done.Task();
    auto result = co_await finished;
    co_return result;
}

void AccountDeletionHandler::HandleAccountDeleted() {
    // The page moves on first. An exception in any step is logged and skips the steps after it, so
    // signing out comes last.
    try {
        SetTrigger(NextTrigger);
        Log().Log("clearing last email used");
        AuthHandler::ClearLastEmailUsed();
        Log().Log("canceling all notifications");
        platform::notifications::LocalNotifications::CancelAll();
        Log().Log("signing user out");
        if (auto* users = Data::UserDataManager::Instance()) users->SignoutUser();
    } catch (...) {
        Log().Log(std::current_exception(), "HandleAccountDeleted");
    }
}

void AccountDeletionHandler::SomethingWentWrongAbort(const std::string& title) {
    // The alert can outlive this component, so the callback holds a Ref and does nothing once the
    // component is gone. The pages return only when the player presses the button.
    Popups::Alert::SomethingWentWrong(title, Popups::Alert::kDEFAULT_MESSAGE, "Okay", [self = engine::Ref<AccountDeletionHandler>(this)] {
        if (!self) return;
        self->SetTrigger(CancelTrigger);
        self->PlayClick();
    })->Show();
}

} // namespace VantorSDK::Scripts::Account
