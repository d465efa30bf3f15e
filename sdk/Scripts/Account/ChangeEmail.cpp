/*
 * Changes the e-mail address of the signed-in account. A submitted address is validated and
 * confirmed in an alert, then sent to a server function whose replies drive a loop of verification
 * screens until the change succeeds or ends with an error. Success signs the user out and in again
 * with a token from the reply. Authentication errors and results arrive separately, through events
 * subscribed while the component is enabled; they can lead to a re-authentication step and then a
 * second attempt. The address is read from the form at each attempt, so it has to stay there until
 * the change is done.
 */
#include "sdk/Scripts/Account/ChangeEmail.h"

#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/YieldInstruction.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/View.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/Account/ChangeEmailVerification.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Helper/MailAddress.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationHandler.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Account {

using Code = ChangeEmail::ChangeEmailResponseCode;
using FirebaseScripts::FirebaseManager;
using Logging::ULog;
using platform::backend::AuthError;
using UI::UIController;

// --- the typed reply ------------------------------------------------------------------------------

ChangeEmail::ServerResponse::ServerResponse() {
    // Ties the server's reply words to the codes that HandleChangeEmailResponseAsync switches on.
    // A new word needs an entry here and a case there.
    AddResponseMapping("vantorEmailChangeVerification", Code::CurrentEmailVerification);
    AddResponseMapping("vantorEmailChangeConfirmation", Code::NewEmailVerification);
    AddResponseMapping("codeWrongRetry", Code::WrongCodeRetry);
    AddResponseMapping("retriesExhausted", Code::RetriesExhausted);
    AddResponseMapping("invalidEmail", Code::InvalidEmail);
    AddResponseMapping("unavailable", Code::Unavailable);
    AddResponseMapping("internalError", Code::InternalError);
    AddResponseMapping("emailChangeConfirmed", Code::EmailChangedSuccessfully);
    AddResponseMapping("emailAlreadyTaken", Code::EmailAlreadyTaken);
}

// The two verification codes count as success because the request was accepted and goes on to a
// further step. True therefore doesn't mean that the address has changed; only
// EmailChangedSuccessfully says that.
bool ChangeEmail::ServerResponse::Success() const {
    const Code code = ResponseCode();
    return code == Code::EmailChangedSuccessfully || code == Code::CurrentEmailVerification || code == Code::NewEmailVerification;
}

ChangeEmail::ChangeEmailResult ChangeEmail::ServerResponse::ParseResultFrom(const Json& data) const {
    // A key that is absent or holds something other than a string gives an empty string, because
    // get would throw on a mismatched type.
    auto text = [&](const char* key) {
        auto it = data.find(key);
        return it != data.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // The order must match the fields of ChangeEmailResult: the address first, then the token that
    // SignInAgain uses.
    return {text("verifyEmail"), text("authToken")};
}

// --- lifecycle ------------------------------------------------------------------------------------

void ChangeEmail::Awake() {
    // The manager may not exist yet at this point; WaitForAuth looks for it again until it does.
    if (FirebaseManager::IsCreated()) _firebaseManager = FirebaseManager::Instance();
}

void ChangeEmail::Start() { StartCoroutine(WaitForAuth()); }

// Yields between checks instead of blocking, first until the manager exists and then until it is
// ready. _auth stays null until this ends, which is why the other methods test it before asking
// for the current user.
engine::Routine ChangeEmail::WaitForAuth() {
    while (!_firebaseManager || !_firebaseManager->IsReady()) {
        if (!_firebaseManager && FirebaseManager::IsCreated()) _firebaseManager = FirebaseManager::Instance();
        co_yield nullptr;
    }
    _auth = _firebaseManager->GetAuth();
}

void ChangeEmail::OnEnable() {
    // Each visit starts as not re-authenticated, so the first RequiresRecentLogin error asks for
    // credentials instead of simply retrying.
    _reauth = false;
    ToggleUIInteractive(true);
    ClearErrors();
    Subscribe(true);
}

void ChangeEmail::OnDisable() { Subscribe(false); }

// One list serves both adding and removing, so OnEnable and OnDisable can't drift apart. The
// delegates are built anew on each call, so removal relies on delegates for the same method and
// object comparing equal.
void ChangeEmail::Subscribe(bool on) {
    using D0 = rt::Delegate<>;
    auto both = [&](auto& event, auto delegate) {
        if (on)
            event += delegate;
        else
            event -= delegate;
    };
    // An error with a code is translated into a message or a next step; one without a code, like a
    // provider's cancel, only unlocks the form.
    both(*CredentialHandler::OnAuthError1, rt::Delegate<AuthError>::Member<&ChangeEmail::HandleFirebaseErrorCode>(this));
    both(*CredentialHandler::OnAuthError0, D0::Member<&ChangeEmail::OnCancel>(this));
    both(*GoogleAuth::OnCancel, D0::Member<&ChangeEmail::OnCancel>(this));
    both(*FacebookAuth::OnCancel, D0::Member<&ChangeEmail::OnCancel>(this));
    both(*CredentialHandler::OnReauthComplete, D0::Member<&ChangeEmail::ReauthComplete>(this));
}

void ChangeEmail::PlayClick() {
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->uiButton1.Get());
}

// --- small steps ----------------------------------------------------------------------------------

void ChangeEmail::ToggleCancellable(bool cancellable) {
    if (backButton) backButton->SetActive(cancellable);
}

// Errors are cleared first so that a message from the step being left doesn't appear on the next
// one.
void ChangeEmail::ToStep(int step) {
    ClearErrors();
    if (anim) anim->SetInteger(kStep, step);
}

// Controls that are not assigned are skipped. The back button is not among them; ToggleCancellable
// handles it separately.
void ChangeEmail::ToggleUIInteractive(bool interactive) {
    for (auto* field : {emailField.Get(), passwordField.Get()})
        if (field) field->SetInteractable(interactive);
    for (auto* button : {emailSubmitButton.Get(), passwordSubmitButton.Get(), googleProviderButton.Get(), facebookProviderButton.Get(),
                         appleProviderButton.Get(), passwordProviderButton.Get()})
        if (button) button->SetInteractable(interactive);
}

void ChangeEmail::ToggleLoading(bool active) {
    if (loading) loading->SetActive(active);
}

void ChangeEmail::ClearErrors() {
    for (auto* label : {emailError.Get(), providerError.Get(), passwordError.Get()})
        if (label) label->SetText("");
}

void ChangeEmail::OnCancel() {
    ToggleLoading(false);
    ToggleUIInteractive(true);
}

// The message goes to the labels of all the steps, so the caller needn't know which step is
// showing. The controls are unlocked as well, since the user has to be able to correct the input.
void ChangeEmail::DisplayError(const std::string& message) {
    ToggleUIInteractive(true);
    for (auto* label : {emailError.Get(), passwordError.Get()})
        if (label) label->SetEnabled(true);
    for (auto* label : {emailError.Get(), providerError.Get(), passwordError.Get()})
        if (label) label->SetText(message);
    ULog::LogEvent("email_setup_error", "error_code", message);
}

// Shows its own message on failure, so a caller only has to return. IsValidPassword follows the
// same rule.
bool ChangeEmail::IsValidEmail(const std::string& email) {
    if (email.empty()) {
        DisplayError("Email required");
        return false;
    }
    Helper::MailAddress parsed;
    // Only whether the text parses matters here; the parsed address is discarded and the typed
    // text is what gets sent.
    if (!Helper::MailAddress::TryParse(email, parsed)) {
        ULog::Log("Invalid email address provided");
        DisplayError("Invalid Email");
        return false;
    }
    return true;
}

bool ChangeEmail::IsValidPassword(const std::string& password) {
    if (password.empty()) {
        DisplayError(rt::Format("{0} is required", "Password"));
        return false;
    }
    // Length is counted in UTF-16 units, not in the bytes of the string. In UTF-8, "pässwö" takes
    // 8 bytes but counts as 6, so accented letters don't help a short password through. A password
    // of exactly the minimum length passes.
    if (rt::Utf16Length(password) < static_cast<size_t>(kPASSWORD_MIN_LENGTH)) {
        DisplayError(PasswordInvalidText);
        return false;
    }
    return true;
}

// --- the change -----------------------------------------------------------------------------------

void ChangeEmail::OnSubmitEmailButtonPressed() {
    PlayClick();
    ClearErrors();
    const std::string email = emailField ? emailField->text() : std::string();
    if (!IsValidEmail(email)) return;
    auto alert = std::make_shared<Popups::Alert>(
        "Confirm your Email", rt::Format("Are you sure you want change your email address to <b>{0}</b>? Please double check spelling.", email),
        true);
    // The alert can outlive this component, so the callback holds a checked reference instead of a
    // bare this. Nothing is sent to the server until Confirm is pressed.
    alert->SetPositiveButton("Confirm", [self = engine::Ref<ChangeEmail>(this)] {
             if (self) self->ChangeEmailAddressAsync();
         }, true)
        .SetNegativeButton("Cancel", nullptr, true)
        .Show();
}

void ChangeEmail::ChangeEmailAddressAsync() {
    // The callers, a button callback and the retry coroutine, don't await the task, so it is kept
    // in pending and handed to rt::Forget under a name for diagnosis.
    pending = ChangeEmailAddress();
    rt::Forget(pending, "ChangeEmail.ChangeEmailAddressAsync");
}

rt::BoundTask<void> ChangeEmail::ChangeEmailAddress() {
    ClearErrors();
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    co_await ready;
    auto user = _auth ? _auth->CurrentUser() : nullptr;
    if (!user) {
        ULog::LogError("ChangeEmailAddress: user is null");
        ToggleUIInteractive(false);
        ToggleLoading(false);
        ToStep(0);
        co_return;
    }
    // The null reply means that the server has not been asked yet, so the loop begins with the
    // call.
    auto change = HandleChangeEmailResponseAsync(emailField ? emailField->text() : std::string(), nullptr);
    // Settling turns a failure or cancellation into a value, so the code below can tell them apart
    // and still reach the shared cleanup at the end.
    auto outcome = co_await rt::Settle(change);
    // Cancelling is the user's own choice, so it is logged without an alert; other failures show
    // the general one.
    if (outcome.IsCanceled()) {
        ULog::LogWarning("ChangeEmail: user cancelled email change");
    } else if (!outcome) {
        std::string message = "unknown error";
        try {
            // Rethrowing is how the text of the stored exception is obtained for the log.
            outcome.ThrowIfFailed();
        } catch (const std::exception& e) {
            message = e.what();
        }
        ULog::LogError("ChangeEmail: error changing email: " + message);
        Popups::Alert::SomethingWentWrong(nullptr)->Show();
    }
    ToggleUIInteractive(true);
    ToggleLoading(false);
}

// Runs the exchange as a loop over replies. A typical run starts with null, calls the server and
// gets CurrentEmailVerification; the first screen then yields NewEmailVerification, the second
// yields EmailChangedSuccessfully, and SignInAgain finishes. The server function is called only
// when there is no reply in hand, so replies that come from a verification screen go straight to
// the switch.
rt::BoundTask<void> ChangeEmail::HandleChangeEmailResponseAsync(std::string desiredEmail, Response lastServerResponse) {
    Response reply = std::move(lastServerResponse);
    for (;;) {
        if (!reply) {
            ToggleLoading(true);
            nlohmann::ordered_json request = {{"newEmail", desiredEmail}};
            auto call = _firebaseManager->CallHttpsFunctionAsync<ServerResponse, ChangeEmailResult, Code>(kCHANGE_EMAIL_FUNC, std::move(request));
            auto settled = co_await rt::Settle(call);
            // The overlay comes down before the outcome is unpacked, so it doesn't linger when the
            // call has failed.
            ToggleLoading(false);
            reply = std::move(settled).Value();
        }
        switch (reply->ResponseCode()) {
        case Code::CurrentEmailVerification:
        case Code::NewEmailVerification: {
            auto* screen = Verification::VerificationHandler::Instance();
            if (!screen) throw rt::InvalidOperationException("no verification screen in the scene");
            // The controller gets the current reply as well as the address, since the same screen
            // serves both verification stages.
            auto controller = std::make_shared<ChangeEmailVerification>(screen, desiredEmail, reply);
            screen->Show(controller);
            // A cancelled verification ends the whole change as cancelled.
            auto verified = controller->Verification.Task();
            // Waits for the user to finish the screen; the result is treated as the next server
            // reply.
            reply = co_await verified;
            // Continues the outer loop, not the switch, so the new reply is examined from the top.
            continue;
        }
        // This reply and the next two are explained on the form and return normally, so
        // ChangeEmailAddress adds no alert of its own.
        case Code::RetriesExhausted: DisplayError("Too many requests sent. Please check back again later!"); co_return;
        case Code::InvalidEmail: DisplayError("Invalid Email"); co_return;
        case Code::EmailAlreadyTaken: DisplayError("That email is already being used by a different account."); co_return;
        case Code::Unavailable:
        // Thrown rather than displayed, so that ChangeEmailAddress logs it and shows the general
        // alert.
        case Code::InternalError: throw rt::InvalidOperationException("server error: " + rt::EnumToString(reply->ResponseCode()));
        case Code::EmailChangedSuccessfully: {
            auto again = SignInAgain(desiredEmail, reply->Result().AuthToken);
            co_await again;
            co_return;
        }
        // Codes without a case, WrongCodeRetry among them, end the change as a failure instead of
        // looping on the same reply.
        default: throw rt::InvalidOperationException("unexpected error: " + rt::EnumToString(reply->ResponseCode()));
        }
    }
}

// Replaces the old session with one made from the server's token. The address has already changed
// by now, so errors are collected in failure and reported here instead of being thrown; the caller
// then sees a normal finish and shows no second alert.
rt::BoundTask<void> ChangeEmail::SignInAgain(std::string desiredEmail, std::string token) {
    ToggleLoading(true);
    if (_auth) _auth->SignOut();
    ULog::LogWarning("User has just changed email to " + desiredEmail + " and must be signed in again");
    std::exception_ptr failure;
    auto* credentials = CredentialHandler::Instance();
    // The token itself is never logged.
    ULog::Log("ChangeEmail: signing in with the account's new sign-in token");
    // A missing handler is turned into an already failed task, so it takes the same error path as
    // a rejected sign-in.
    auto signIn = credentials ? credentials->SignInWithCustomToken(token)
                              : rt::FromException<CredentialHandler::User>(
                                    std::make_exception_ptr(rt::InvalidOperationException("no credential handler in the scene")));
    auto user = co_await rt::Settle(signIn);
    // Two cases count as failure: the task failed, or it succeeded but returned no user. Only the
    // first carries an exception, so the second gets one made here.
    if (!user || !user.Value()) {
        failure = user ? std::make_exception_ptr(rt::InvalidOperationException("the sign-in with the token failed")) : user.Failure();
    } else {
        ULog::LogLong("Successfully signed in as " + user.Value()->Email() + " using token");
        // The user's reward configuration is refreshed for the new session before completion is
        // announced. If that fails, the error path below is taken even though the sign-in worked.
        auto refresh = Data::UserDataManager::Instance()->UpdateUserRewardConfig(false, nullptr);
        auto refreshed = co_await rt::Settle(refresh);
        if (refreshed)
            SetupComplete();
        else
            failure = refreshed.Failure();
    }
    if (!failure) co_return;
    std::string message = "unknown error";
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        message = e.what();
    }
    ULog::LogError("Error signing in with custom token: " + message);
    // The old session was ended above, so the user is told which address to use from now on.
    auto alert = std::make_shared<Popups::Alert>("Error", "Something went wrong. Please try signing in as " + desiredEmail, true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
}

void ChangeEmail::SetupComplete() {
    ULog::Log("ChangeEmail: SetupComplete()");
    ToggleLoading(false);
    auto user = _auth ? _auth->CurrentUser() : nullptr;
    // The address comes from the signed-in user, not from the form, so what is remembered is what
    // the account reports. It is empty if there is no user.
    CredentialHandler::SetLastEmailSignedIn(user ? user->Email() : std::string());
    ULog::LogEvent("change_email", "generic_string_param", std::int64_t{0});
    if (changeEmailContainer) changeEmailContainer->SetActive(false);
    // The text is composed now, while the field still holds the address; ToDashboardScreen empties
    // it when the alert is dismissed.
    auto alert = std::make_shared<Popups::Alert>(
        "Email Setup Complete",
        rt::Format("Your Vantor Account email address is now <b>{0}</b>!", emailField ? emailField->text() : std::string()), true);
    alert->SetPositiveButton("Okay!", nullptr, true).SetOnDismiss([self = engine::Ref<ChangeEmail>(this)] {
        if (self) self->ToDashboardScreen();
    });
    alert->Show();
    // The steps return to the start behind the alert, while leaving the screen waits for its
    // dismissal.
    ToStep(0);
}

// --- navigation -----------------------------------------------------------------------------------

namespace {
// Drops the focus so that no field stays selected after its screen is left; without an event
// system there is nothing to clear.
void ClearSelection() {
    if (auto* events = engine::EventSystem::current()) events->SetSelectedGameObject(nullptr);
}
} // namespace

void ChangeEmail::BackToAccountSettings() {
    // The slide direction has to be set before the "account" message at the end, which asks for
    // the navigation.
    if (accountSettingsView) accountSettingsView->SetShowPreset(UIController::kSLIDE_PRESET_CATEGORY, "Show Left");
    for (auto* field : {emailField.Get(), passwordField.Get()})
        if (field) field->SetText("");
    ClearErrors();
    ClearSelection();
    platform::navigation::GameEventMessages::Send("account");
}

void ChangeEmail::ToDashboardScreen() {
    for (auto* field : {emailField.Get(), passwordField.Get()})
        if (field) field->SetText("");
    ClearErrors();
    ClearSelection();
    if (auto* ui = UIController::Instance()) {
        // Both animations are chosen before ToDashboard starts the switch, so the account view
        // leaves to the right as the dashboard enters from the left.
        ui->ChangeHideAnimation(UIController::View::Account, UIController::HideAnimation::ToRight);
        ui->ChangeShowAnimation(UIController::View::Dashboard, UIController::ShowAnimation::FromLeft);
        ui->ToDashboard();
    }
    if (anim) anim->SetTrigger(AccountOverviewInstantTrigger);
}

// --- re-authentication ----------------------------------------------------------------------------

void ChangeEmail::OnReauthButtonPressed(Auth* provider) {
    if (!provider) return;
    ULog::Log("ChangeEmail: re-authenticating with " + provider->GetAuthName());
    PlayClick();
    // The overlay and lock go on before the provider starts. A provider that reports an error or a
    // cancel at once would otherwise have its unlocking through OnCancel overwritten, leaving the
    // form locked.
    ToggleLoading(true);
    ToggleUIInteractive(false);
    ClearErrors();
    // No result is returned here; it arrives through the subscribed events as ReauthComplete,
    // OnCancel or HandleFirebaseErrorCode.
    provider->OnReauthenticateAccount();
}

void ChangeEmail::ReauthPassword() {
    PlayClick();
    ClearErrors();
    const std::string password = passwordField ? passwordField->text() : std::string();
    if (!IsValidPassword(password)) return;
    ToggleLoading(true);
    ToggleUIInteractive(false);
    auto user = _auth ? _auth->CurrentUser() : nullptr;
    // Proof of identity needs the account's present address, not the new one in the e-mail field.
    // The outcome comes back through the same events as for the other providers.
    OnPasswordReauth->Raise(platform::backend::EmailAuthProvider::GetCredential(user ? user->Email() : std::string(), password), "Email");
}

// Offers only the sign-in methods linked to the account. With entries for "google.com" and
// "password", those two buttons show and the Facebook one is hidden; with no user, none show. The
// Apple button is switched off in either case.
void ChangeEmail::GetCredential() {
    bool facebook = false, google = false, password = false;
    if (auto user = _auth ? _auth->CurrentUser() : nullptr)
        for (const auto& provider : user->ProviderData()) {
            if (provider.ProviderId == "firebase") continue;
            // The flags accumulate over the entries, so a later provider can't undo an earlier
            // match.
            facebook |= provider.ProviderId == "facebook.com";
            google |= provider.ProviderId == "google.com";
            password |= provider.ProviderId == "password";
        }
    if (facebookProviderButton) facebookProviderButton->gameObject()->SetActive(facebook);
    if (googleProviderButton) googleProviderButton->gameObject()->SetActive(google);
    if (passwordProviderButton) passwordProviderButton->gameObject()->SetActive(password);
    if (appleProviderButton) appleProviderButton->gameObject()->SetActive(false);
    if (changeEmailContainer) changeEmailContainer->SetActive(false);
    ToStep(1);
}

void ChangeEmail::HandleFirebaseErrorCode(AuthError errorCode) {
    const int number = static_cast<int>(errorCode);
    ULog::Log("ChangeEmail: HandleFirebaseErrorCode(" + std::to_string(number) + ")");
    ULog::LogEvent("auth_error_firebase", "error_code", std::int64_t{number});
    // The form is unlocked before the code is examined, so each branch starts without the overlay,
    // whether it shows a message or changes the step.
    OnCancel();
    switch (errorCode) {
    case AuthError::UserDisabled: DisplayError("The account associated with this email is closed."); break;
    case AuthError::AccountExistsWithDifferentCredentials:
    case AuthError::EmailAlreadyInUse: DisplayError("That email is already being used by a different account."); break;
    case AuthError::RequiresRecentLogin:
        // The first such error leads to the provider step. Once a re-authentication has completed,
        // asking again would repeat what the user just did, so the change is only retried after a
        // pause.
        if (_reauth)
            StartCoroutine(TryAgain());
        else
            GetCredential();
        break;
    case AuthError::InvalidEmail: DisplayError("Invalid Email"); break;
    case AuthError::WrongPassword: DisplayError("Wrong Password."); break;
    case AuthError::TooManyRequests: DisplayError("Too many requests sent. Please check back again later!"); break;
    case AuthError::UserNotFound: DisplayError("Invalid Email."); break;
    case AuthError::UserMismatch: DisplayError("That account is not associated with this Vantor account."); break;
    case AuthError::MissingPassword: DisplayError(rt::Format("{0} is required", "Password")); break;
    // Codes without a message of their own show their number in an alert, which lets a user report
    // it.
    default: {
        ULog::Log(rt::Format("Unknown error code: {0}", number));
        auto alert = std::make_shared<Popups::Alert>("Error Code: " + std::to_string(number), Popups::Alert::kDEFAULT_MESSAGE, true);
        alert->SetPositiveButton("OK", nullptr, true).Show();
        break;
    }
    }
}

void ChangeEmail::ReauthComplete() {
    // Set before the retry, so a further RequiresRecentLogin takes the retry branch instead of
    // returning to the provider step.
    _reauth = true;
    StartCoroutine(TryAgain());
}

engine::Routine ChangeEmail::TryAgain() {
    // Waits two seconds before the new attempt, which begins from the start with a fresh server
    // call and the address still in the field.
    co_yield engine::WaitForSeconds(2.0f);
    ChangeEmailAddressAsync();
}

} // namespace VantorSDK::Scripts::Account
