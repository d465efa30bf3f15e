/*
 * Drives the sign-in screen: the e-mail, password and provider steps, linking a provider to an
 * existing account, and a limit on wrong passwords. A button raises OnLogin or OnSignUp or calls a
 * provider adapter, after ListenToEvents has subscribed to the outcome events; these lead to
 * ProviderAuthComplete, LinkComplete or HandleFirebaseErrorCode. While isLinking is set, a second
 * set of handlers takes the outcomes. The limiter keeps its count, lock and time in PlayerPrefs,
 * so they outlast the screen. StartRoutine must have finished before lookups and password resets
 * can reach the authentication client.
 */
#include "sdk/Scripts/Account/AuthHandler.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/YieldInstruction.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/FirebaseAuth.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/AppleAuth.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/Subscription.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Constants/Configs.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Constants/Providers.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Helper/MailAddress.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Measurement/TimingMeasurement.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace VantorSDK::Scripts::Account {

using Dashboard::DashboardManager;
using FirebaseScripts::FirebaseManager;
using FirebaseScripts::FirebaseUtil;
using FirebaseScripts::RemoteConfig;
using Logging::ULog;
using Self = engine::Ref<AuthHandler>;
using Methods = std::vector<std::string>;

namespace {

bool Has(const Methods& list, const char* id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// An unset reference is skipped, so callers need not test each panel, button or icon.
void SetActive(const AuthHandler::GameObjectRef& object, bool active) {
    if (object) object->SetActive(active);
}

std::string Bool(bool value) { return value ? "True" : "False"; }

// An integer as remote configuration gives it ("5", " 5 ", "-1"); none for anything else ("1.5").
std::optional<int> ParseInt(const std::string& text) {
    const std::string trimmed = rt::Trim(text);
    // from_chars takes a minus sign but no plus, so a leading plus is stepped over: "+5" is read
    // as 5.
    const char* first = trimmed.data() + (!trimmed.empty() && trimmed[0] == '+' ? 1 : 0);
    const char* last = trimmed.data() + trimmed.size();
    int value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // The whole text has to be used up. "1.5" stops at the point and "99999999999" is out of range
    // for an int, so both give none.
    if (error != std::errc() || end != last || first == last) return std::nullopt;
    return value;
}

// Milliseconds since 1970-01-01 of a local wall-clock time.
double LocalMilliseconds(std::chrono::system_clock::time_point local) {
    return std::chrono::duration<double, std::milli>(local.time_since_epoch()).count();
}

// Asks which sign-in methods an address has. Before StartRoutine has set the client, the result is
// a task that has already failed, so callers meet a missing client in the same place as a failed
// request.
rt::Task<Methods> LookUp(const std::shared_ptr<platform::backend::FirebaseAuth>& auth, std::string email) {
    if (!auth)
        return rt::FromException<Methods>(
            std::make_exception_ptr(rt::InvalidOperationException("the authentication client is not ready")));
    return Measurement::TimingMeasurement::Profiled(auth->FetchProvidersForEmailAsync(std::move(email)),
                                                    std::string("fetchProvidersForEmailAsync"));
}

} // namespace

// --- lifecycle -----------------------------------------------------------------------------------------

void AuthHandler::Awake() {
    // Takes the manager only if it exists already; otherwise StartRoutine fetches it.
    if (FirebaseManager::IsCreated()) firebaseManager = FirebaseManager::Instance();
}

// Runs each time the screen is enabled, so what the last visit left is cleared here: errors, typed
// text, linking mode and the count of back presses.
void AuthHandler::OnEnable() {
    *DashboardManager::OnUserSignedIn += rt::Delegate<>::Member<&AuthHandler::UserSignedIn>(this);
    SetConfigs();
    ResetErrors();
    ResetFields();
    SetDropDownButtonActive(true);
    SetIsLinkingProvider(false);
    backButtonAttempts = 0;
}

void AuthHandler::Start() { StartCoroutine(StartRoutine()); }

// Ends linking with the screen, which also drops the linking handlers. The handlers of
// ListenToEvents are not touched here.
void AuthHandler::OnDisable() {
    *DashboardManager::OnUserSignedIn -= rt::Delegate<>::Member<&AuthHandler::UserSignedIn>(this);
    SetIsLinkingProvider(false);
}

void AuthHandler::OnDestroy() {
    // A destroyed view's handlers are skipped by the events anyway; this drops them at once.
    ListenToEvents(false);
    // Called directly and not through SetIsLinkingProvider, which returns at once if isLinking is
    // already false.
    SubscribeLinking(false);
}

// Waits until Firebase is ready, then picks up the client and the Google and Facebook adapters.
// Before that auth is not set, which is why LookUp and ResetPassword test it.
engine::Routine AuthHandler::StartRoutine() {
    if (!firebaseManager) firebaseManager = FirebaseManager::Instance();
    UI = UI::UIController::Instance();
    while (!firebaseManager || !firebaseManager->IsReady()) co_yield nullptr;
    if (auto* credentials = CredentialHandler::Instance()) {
        gAuth = credentials->GoogleAuth;
        fAuth = credentials->FacebookAuth;
    }
    auth = firebaseManager->GetAuth();
}

// Uses no member of the view, so click handlers can play the sound without holding a reference to
// it.
void AuthHandler::PlayClick() {
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->uiButton1.Get());
}

// --- steps ---------------------------------------------------------------------------------------------

void AuthHandler::ToStep(int stepNum) {
    ULog::Log(rt::Format("AuthHandler: NextStep({0})", stepNum));
    ResetErrors();
    // The back button leads one step back but not below the first: step 2 gives 1, step 1 gives 0,
    // and step 0 gives clamp(-1, 0, 2), which is 0 again.
    int target = std::clamp(stepNum - 1, 0, 2);
    std::function<void()> callback;
    // One-shot flag from "continue as": the login form is filled with the remembered address, and
    // back leads to the e-mail step. It wins over linking and is cleared here, so that the next
    // step change is a normal one.
    if (skipEmail) {
        skipEmail = false;
        if (emailField) emailField->SetText(CredentialHandler::LastEmailSignedIn());
        ToggleSignUp(false, "");
        target = 1;
    } else if (isLinking) {
        // While linking, back goes straight to step 0 and the callback ends linking. Without the
        // callback the linking handlers would still answer the next attempt.
        target = 0;
        callback = [self = Self(this)] {
            if (self) self->SetIsLinkingProvider(false);
        };
    }
    BackButtonToStep(target, std::move(callback));
    if (anim) anim->SetInteger("Step", stepNum);
    if (stepNum == 0) {
        SetDropDownButtonActive(true);
        // At step 0 the back button calls ToStep(0) again, so repeated presses count up and the
        // third arrival in a row leaves for the dashboard. Any other step, and OnEnable, set the
        // count back to 0.
        if (++backButtonAttempts >= 3 && UI) UI->ToDashboard();
    } else {
        backButtonAttempts = 0;
    }
}

// Rebuilds the back button's click handlers for one destination. The old ones are cleared first,
// or one click would also run the step changes set up earlier.
void AuthHandler::BackButtonToStep(int step, std::function<void()> callback) {
    ULog::Log(rt::Format("SignupUIHandler: BackButtonToggle({0})", step));
    if (!backButton) return;
    backButton->onClick.Clear();
    backButton->onClick += rt::Delegate<>(
        [callback] {
            PlayClick();
            if (callback) callback();
        },
        "BackButtonClick");
    // An out-of-range step leaves a button that plays the sound and runs the callback but moves
    // nowhere. ToStep clamps its target, so it does not end up here.
    if (step < 0 || step > 2) {
        ULog::Log("An error has occurred with the step number passed.");
        return;
    }
    backButton->onClick += rt::Delegate<>(
        [self = Self(this), step] {
            if (self) self->ToStep(step);
        },
        "BackButtonToStep");
}

// Switches the password step between creating an account (active) and logging in. An empty email
// means that the prompt takes the text of the e-mail field.
void AuthHandler::ToggleSignUp(bool active, std::string email) {
    ULog::Log("AuthHandler: ToggleSignUp(" + Bool(active) + ")");
    SetActive(signUpButton, active);
    SetActive(requirements, active);
    SetActive(loginButton, !active);
    SetActive(passwordResetButton, !active);
    if (email.empty() && emailField) email = emailField->text();
    if (passwordPrompt) passwordPrompt->SetText(rt::Format(active ? CreatePasswordPrompt : EnterPasswordPrompt, email));
    // While linking, the address comes from the provider and not from typing.
    // OnResetPasswordButtonPressed reads the field, so it has to hold that address.
    if (isLinking && emailField) emailField->SetText(email);
}

void AuthHandler::ToggleLoading(bool on) {
    ULog::LogVerbose("AuthHandler: ToggleLoading(" + Bool(on) + ")");
    SetActive(Loading, on);
}

// The two buttons are alternatives: showing one hides the other.
void AuthHandler::SetDropDownButtonActive(bool active) {
    SetActive(DropDownButton, active);
    SetActive(EmailButton, !active);
}

void AuthHandler::ResetErrors() {
    if (emailError) emailError->SetText("");
    if (passwordError) passwordError->SetText("");
}

void AuthHandler::ResetFields() {
    if (emailField) emailField->SetText("");
    if (passwordField) passwordField->SetText("");
}

// --- listening -----------------------------------------------------------------------------------------

void AuthHandler::ListenToEvents(bool active) {
    ULog::LogVerbose("AuthHandler: ListenToEvents(" + Bool(active) + ")");
    using D0 = rt::Delegate<>;
    // Handlers are matched by object and member function, so one list serves for adding and
    // removing and no tokens are kept. A provider's OnCancel is treated like an error without a
    // code: loading goes off and listening stops.
    SetSubscribed(*CredentialHandler::OnAuthError0, D0::Member<&AuthHandler::ProviderAuthError>(this), active);
    SetSubscribed(*FacebookAuth::OnCancel, D0::Member<&AuthHandler::ProviderAuthError>(this), active);
    SetSubscribed(*GoogleAuth::OnCancel, D0::Member<&AuthHandler::ProviderAuthError>(this), active);
    SetSubscribed(*AppleAuth::OnCancel, D0::Member<&AuthHandler::ProviderAuthError>(this), active);
    SetSubscribed(*CredentialHandler::OnAuthError1, rt::Delegate<AuthError>::Member<&AuthHandler::HandleFirebaseErrorCode>(this), active);
    SetSubscribed(*CredentialHandler::OnAuthComplete, rt::Delegate<std::string>::Member<&AuthHandler::ProviderAuthComplete>(this), active);
    SetSubscribed(*CredentialHandler::OnLinkComplete, rt::Delegate<std::string>::Member<&AuthHandler::LinkComplete>(this), active);
}

// The linking counterpart of ListenToEvents, on the same seven events. SetIsLinkingProvider keeps
// it in step with isLinking, so go through that method except at teardown.
void AuthHandler::SubscribeLinking(bool on) {
    using D0 = rt::Delegate<>;
    SetSubscribed(*CredentialHandler::OnAuthError0, D0::Member<&AuthHandler::OnAuthError0_WhileLinking>(this), on);
    SetSubscribed(*CredentialHandler::OnAuthError1, rt::Delegate<AuthError>::Member<&AuthHandler::OnAuthError1_WhileLinking>(this), on);
    SetSubscribed(*CredentialHandler::OnAuthComplete, rt::Delegate<std::string>::Member<&AuthHandler::OnAuthComplete_WhileLinking>(this), on);
    SetSubscribed(*CredentialHandler::OnLinkComplete, rt::Delegate<std::string>::Member<&AuthHandler::OnLinkComplete_WhileLinking>(this), on);
    SetSubscribed(*FacebookAuth::OnCancel, D0::Member<&AuthHandler::OnCancel_WhileLinking>(this), on);
    SetSubscribed(*GoogleAuth::OnCancel, D0::Member<&AuthHandler::OnCancel_WhileLinking>(this), on);
    SetSubscribed(*AppleAuth::OnCancel, D0::Member<&AuthHandler::OnCancel_WhileLinking>(this), on);
}

void AuthHandler::SetIsLinkingProvider(bool linking) {
    // An unchanged value does nothing, so the linking handlers are not added again when linking is
    // started while it is already on.
    if (linking == isLinking) return;
    isLinking = linking;
    SubscribeLinking(linking);
    ULog::Log(linking ? "IsLinkingProvider: listening to linking events" : "IsLinkingProvider: stopped listening to linking events");
}

// Shows no message, since it also serves for an attempt the user cancelled.
void AuthHandler::ProviderAuthError() {
    ToggleLoading(false);
    ListenToEvents(false);
}

void AuthHandler::ProviderAuthComplete(std::string) {
    // Loading stays up until the return to the dashboard.
    if (isLinking)
        SetIsLinkingProvider(false);
    else
        ListenToEvents(false);
}

void AuthHandler::LinkComplete(std::string provider) {
    ULog::Log("AuthHandler: LinkComplete");
    *CredentialHandler::OnLinkComplete -= rt::Delegate<std::string>::Member<&AuthHandler::LinkComplete>(this);
    ToggleLoading(false);
    ShowDismissAlert("Account Connected", rt::Format("You can now sign in to all Vantor Apps using {0}!", provider), "Okay!", true);
}

// An error without a code ends linking altogether. Both sets of handlers go, and the next login is
// an ordinary one.
void AuthHandler::OnAuthError0_WhileLinking() {
    ULog::Log("OnAuthError0_WhileLinking");
    SetIsLinkingProvider(false);
    ToggleLoading(false);
    ListenToEvents(false);
}

void AuthHandler::OnAuthError1_WhileLinking(AuthError code) {
    ULog::Log(rt::Format("{0}; ec {1}", "OnAuthError1_WhileLinking", static_cast<int>(code)));
    // A wrong password keeps linking on, so the next try on the login form still links the pending
    // credential. Any other code ends it before the common handling, which may start it afresh for
    // AccountExistsWithDifferentCredentials.
    if (code != AuthError::WrongPassword) SetIsLinkingProvider(false);
    HandleFirebaseErrorCode(code);
}

void AuthHandler::OnAuthComplete_WhileLinking(std::string uid) {
    ULog::Log("OnAuthComplete_WhileLinking - " + uid);
    // Cleared first, so that ProviderAuthComplete takes its other branch and drops the normal
    // handlers as well.
    SetIsLinkingProvider(false);
    ProviderAuthComplete(std::move(uid));
}

void AuthHandler::OnLinkComplete_WhileLinking(std::string provider) {
    ULog::Log("OnLinkComplete_WhileLinking - " + provider);
    SetIsLinkingProvider(false);
    LinkComplete(std::move(provider));
}

void AuthHandler::OnCancel_WhileLinking() {
    ULog::Log("OnCancel_WhileLinking");
    SetIsLinkingProvider(false);
    ToggleLoading(false);
    ListenToEvents(false);
}

// Turns a refused provider sign-in into a link: the user logs in with the password of the existing
// account, and OnLoginButtonPressed passes it to LoginAndLink of currAuth.
void AuthHandler::HandleAccountExistsWithDifferentCredentials() {
    // Has to come before the two calls below that depend on it: ToggleSignUp then writes the
    // address into the field, and ToStep gives the back button the callback that ends linking.
    SetIsLinkingProvider(true);
    const std::string email = currAuth ? currAuth->GetCurrEmail() : std::string();
    // If there is no adapter the address is empty, and ToggleSignUp falls back to the typed one.
    ToggleSignUp(false, email);
    ToggleLoading(false);
    ToStep(2);
    const std::string name = currAuth ? currAuth->GetAuthName() : std::string();
    ShowDismissAlert("Login to Vantor Account",
                     rt::Format("Login with your Vantor account registered under {0} to link your {1}.", email, name), "Okay",
                     false);
}

// --- the controls --------------------------------------------------------------------------------------

void AuthHandler::OnAuthButtonPressed(Auth* provider) { OnAuthButtonPressed_WithLoginHint(provider, ""); }

void AuthHandler::OnAuthButtonPressed_WithLoginHint(Auth* provider, std::string loginHint) {
    ULog::Log(loginHint.empty() ? std::string("AuthHandler: OnAuthButtonPressed")
                                : "AuthHandler: OnAuthButtonPressed (with hint '" + loginHint + "')");
    PlayClick();
    // Tested before anything is subscribed or shown, so a missing adapter leaves nothing to undo.
    if (!provider) {
        ULog::LogError("AuthHandler: OnAuthButtonPressed => no adapter for this provider");
        return;
    }
    // Subscribed before the adapter is called, so an outcome raised during the call is heard too.
    ListenToEvents(true);
    // Kept for a link that may follow: its address and name go into the message, and its
    // LoginAndLink takes the password.
    currAuth = provider;
    ToggleLoading(true);
    provider->OnAuthButtonPressed(std::move(loginHint));
}

void AuthHandler::OnEmailAuthButtonPressed() {
    PlayClick();
    ToStep(1);
}

void AuthHandler::OnSubmitEmailButtonPressed() {
    PlayClick();
    ResetErrors();
    // No answer comes back from this call; with a valid address it goes on to CheckProviders by
    // itself.
    IsValidEmail(emailField ? emailField->text() : std::string());
}

void AuthHandler::OnSignUpButtonPressed() {
    PlayClick();
    ResetErrors();
    const std::string password = passwordField ? passwordField->text() : std::string();
    // The strength check comes first, so a weak password does not reach the limiter, which can
    // show an alert of its own or lift the lock.
    if (!IsValidPassword(password, true) || !CanSubmitPassword()) return;
    ListenToEvents(true);
    ToggleLoading(true);
    OnSignUp->Raise(emailField ? emailField->text() : std::string(), password);
}

void AuthHandler::OnLoginButtonPressed() {
    PlayClick();
    ResetErrors();
    if (!CanSubmitPassword()) return;
    ToggleLoading(true);
    const std::string password = passwordField ? passwordField->text() : std::string();
    // The linking handlers are subscribed already. Adding the normal ones would handle each
    // outcome twice, and one wrong password would count as two attempts.
    if (isLinking) {
        if (currAuth) currAuth->LoginAndLink(password);
        return;
    }
    ListenToEvents(true);
    OnLogin->Raise(emailField ? emailField->text() : std::string(), password);
}

namespace {
// Requests the reset mail and confirms it with an alert. A missing client becomes a failed task,
// so HandleTaskCompletion reports it like any other failure.
rt::BoundTask<void> ResetPassword(Self self, std::string email) {
    auto request = self->auth ? self->auth->SendPasswordResetEmailAsync(email)
                              : rt::FromException(std::make_exception_ptr(rt::InvalidOperationException("the authentication client is not ready")));
    // Settle gives the outcome as a value, so failure and cancellation are sorted out by
    // HandleTaskCompletion and need no catch here.
    auto outcome = co_await rt::Settle(request);
    if (!self->HandleTaskCompletion(outcome)) co_return;
    ULog::Log("AuthHandler: password reset email sent");
    auto alert = std::make_shared<Popups::Alert>("Email sent", rt::Format("Password reset email sent to {0}", email), true);
    alert->SetPositiveButton("Okay!", nullptr, true).Show();
}
} // namespace

void AuthHandler::OnResetPasswordButtonPressed() {
    PlayClick();
    const std::string email = emailField ? emailField->text() : std::string();
    ULog::Log(rt::Format("AuthHandler.OnResetPasswordButtonPressed('{0}')", email));
    // CheckProviders and CheckLastLogin use pending too; starting one of the three replaces the
    // task held for another.
    pending = ResetPassword(Self(this), email);
}

// Only the colours of the rule labels matter here, so the result is dropped.
void AuthHandler::OnValueChanged() { IsValidPassword(passwordField ? passwordField->text() : std::string(), false); }

void AuthHandler::SetInactive(engine::GameObject* object) {
    PlayClick();
    if (object) object->SetActive(false);
}

// Withdraws the "continue as" offer. If skipEmail stayed set, the next ToStep would fill in the
// remembered address and show the login form.
void AuthHandler::CancelPreviousAuth(engine::GameObject* object) {
    SetInactive(object);
    skipEmail = false;
}

void AuthHandler::ClearLastEmailUsed() {
    ULog::LogVerbose("AuthHandler.ClearLastLoggedInPrefs()");
    // An empty address makes CheckLastLogin stop at once, so no "continue as" is offered.
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, "");
}

// Asks the state on layer 0 about each known name in turn. No animator and no match both give
// "unknown state".
std::string AuthHandler::GetCurrentStateName() const {
    if (!anim) return "unknown state";
    const auto state = anim->GetCurrentAnimatorStateInfo(0);
    for (const char* name : {"Auth - Password", "Auth - Previous Provider", "Auth - Email", "Auth - Email Back",
                             "Auth - Providers Back", "Auth - Default"})
        if (state.IsName(name)) return name;
    return "unknown state";
}

namespace {
rt::BoundTask<bool> HasProvidersRun(Self self, std::string email) {
    auto lookup = LookUp(self->auth, rt::Trim(email));
    // Awaited without Settle, so a failed lookup is not shown on the screen but is left to whoever
    // awaits the task.
    auto methods = co_await lookup;
    co_return !methods.empty();
}
} // namespace

rt::Task<bool> AuthHandler::HasProviders(std::string email) { return HasProvidersRun(Self(this), std::move(email)); }

// --- the e-mail and password checks --------------------------------------------------------------------

void AuthHandler::IsValidEmail(const std::string& email) {
    ULog::Log(rt::Format("IsValidEmail({0})", email));
    // An empty field gets the message that an e-mail is required, a different one from that for
    // text that is no address.
    if (email.empty()) {
        DisplayError(emailError.Get(), rt::Format(RequiredError, "Email"));
        return;
    }
    Helper::MailAddress address;
    if (!Helper::MailAddress::TryParse(email, address)) {
        ULog::LogError("AuthHandler: IsValidEmail() => the address does not parse as a mail address");
        DisplayError(emailError.Get(), EmailInvalidError);
        return;
    }
    // Only an address that parses leads to a request to the server.
    CheckProviders(email);
}

namespace {
rt::BoundTask<void> CheckProvidersRun(Self self, std::string email) {
    auto lookup = LookUp(self->auth, rt::Trim(email));
    auto methods = co_await rt::Settle(lookup);
    // Goes off before the answer is read, so neither a failed nor a cancelled lookup leaves the
    // overlay up. The Google branch below turns it on again.
    self->ToggleLoading(false);
    if (!self->HandleTaskCompletion(methods)) {
        ULog::Log("AuthHandler: CheckProviders() => Something went wrong");
        co_return;
    }
    const Methods& list = methods.Value();
    // A Google-only address signs in with Google at once, the address as hint.
    if (Has(list, Constants::Providers::IDs::Google) && !Has(list, Constants::Providers::IDs::Password)) {
        // Listening starts before the adapter is called, as in OnAuthButtonPressed_WithLoginHint,
        // and currAuth is set so that a link can follow.
        self->ListenToEvents(true);
        self->ToggleLoading(true);
        self->currAuth = self->gAuth;
        if (self->gAuth) {
            self->gAuth->OnAuthButtonPressed(email);
        } else {
            ULog::LogError("AuthHandler: CheckProviders() => no Google adapter");
            // Without an adapter no outcome event will come, so loading and listening are undone
            // by a direct call.
            self->ProviderAuthError();
        }
        co_return;
    }
    ULog::Log("SignupAuthHandler: CanMakeAccount() task done");
    // No methods means the address has no account yet, so the form for creating one is shown.
    // Otherwise it is the login form, also for an address with both Google and a password. The
    // empty text makes ToggleSignUp read the address from the field.
    self->ToggleSignUp(list.empty(), "");
    self->ToStep(2);
}
} // namespace

void AuthHandler::CheckProviders(std::string email) {
    ULog::Log("AuthHandler: CheckProviders()");
    ToggleLoading(true);
    pending = CheckProvidersRun(Self(this), std::move(email));
}

// Colours the five rule labels but judges the password only when submitting; while typing it
// returns true for any text. "Passw0rd" has upper case, lower case and a digit but no symbol, so
// on submit it brings up the alert and gives false.
bool AuthHandler::IsValidPassword(const std::string& password, bool submitting) {
    bool symbol = false, digit = false, upper = false, lower = false;
    // DecodeUtf8 moves the position past the character it reads; the loop has no step of its own.
    for (size_t at = 0; at < password.size();) {
        const char32_t c = rt::DecodeUtf8(password, at);
        const auto kind = rt::ClassOf(c);
        symbol |= kind == rt::CharClass::Other;
        digit |= kind == rt::CharClass::Digit;
        upper |= kind == rt::CharClass::Upper;
        lower |= kind == rt::CharClass::Lower;
    }
    // The length is counted in UTF-16 units, not bytes: "é" as one code point counts one although
    // UTF-8 needs two bytes, and an emoji above U+FFFF counts two.
    const bool length = rt::Utf16Length(password) >= static_cast<size_t>(PasswordMinLength);
    const struct {
        bool met;
        TextRef label;
        const char* error;
    } rules[] = {
        {length, numCharacters, "AuthHandler: IsValidPassword() => Invalid password provided (min length)."},
        {symbol, numSymbols, "AuthHandler: IsValidPassword() => Password does not contain a symbol"},
        {digit, numDigits, "AuthHandler: IsValidPassword() => Password does not contain a number"},
        {upper, numUppercase, "AuthHandler: IsValidPassword() => Password does not contain an upper case character"},
        {lower, numLowercase, "AuthHandler: IsValidPassword() => Password does not contain a lower case character"},
    };
    bool valid = true;
    // There is no early exit, because every label needs its colour even after one rule has failed.
    for (const auto& rule : rules) {
        if (rule.label) rule.label->SetColor(rule.met ? conditionFulfilled : conditionUnfulfilled);
        if (!rule.met && submitting) ULog::LogError(rule.error);
        valid &= rule.met;
    }
    if (!submitting) return true;
    if (valid) {
        ULog::Log("Password is valid!");
        return true;
    }
    auto alert = std::make_shared<Popups::Alert>(
        "Password Strength: Weak",
        "Your password must contain at least 8 characters and include uppercase, lowercase, numbers, and symbols.", true);
    alert->SetPositiveButton("Okay!", nullptr, true).Show();
    return false;
}

// --- continue as ---------------------------------------------------------------------------------------

namespace {
// Offers "continue as" for the remembered address if the server still lists the provider used
// last. The early returns leave the popup and its button as they were.
rt::BoundTask<void> CheckLastLoginRun(Self self, std::string email) {
    ULog::Log("AuthHandler: CheckLastLogin() => Check providers for " + email);
    auto lookup = LookUp(self->auth, email);
    auto methods = co_await rt::Settle(lookup);
    if (!self->HandleTaskCompletion(methods)) {
        ULog::LogError("AuthHandler: CheckLastLogin() => Something went wrong");
        co_return;
    }
    const Methods& list = methods.Value();
    ULog::Log("AuthHandler: providers length : " + std::to_string(list.size()));
    ULog::Log("AuthHandler: CheckLastLogin() => ProvidersExist = " + Bool(!list.empty()));
    if (list.empty()) co_return;
    // Which icon and which road the stored provider stands for.
    const std::string last = CredentialHandler::LastProviderSignedIn();
    // Joins what belongs to one provider: the name LastProviderSignedIn gives, the id the server
    // lists, the icon and the adapter.
    struct Road {
        const char* name;
        const char* id;
        AuthHandler::GameObjectRef icon;
        engine::Ref<Auth> adapter; // none: the e-mail road
    };
    const Road roads[] = {
        {Constants::Providers::Names::Facebook, Constants::Providers::IDs::Facebook, self->facebookIconContinue, self->fAuth},
        {Constants::Providers::Names::Google, Constants::Providers::IDs::Google, self->googleIconContinue, self->gAuth},
        {Constants::Providers::Names::Password, Constants::Providers::IDs::Password, self->emailIconContinue, {}},
        {Constants::Providers::Names::Apple, Constants::Providers::IDs::Apple, self->appleIconContinue, self->aAuth},
    };
    const Road* road = nullptr;
    for (const auto& r : roads)
        if (last == r.name) road = &r;
    // "" (after some unlinks) or an unknown name: there is nothing to continue as.
    if (!road) {
        ULog::LogWarning("AuthHandler: CheckLastLogin() => last provider '" + last + "' not recognized; no continue-as");
        co_return;
    }
    // The provider may have been unlinked from the account since; then it is not offered.
    if (!Has(list, road->id)) co_return;
    // All icons go off first, so one shown by an earlier check does not stay beside the new one.
    for (const auto& r : roads) SetActive(r.icon, false);
    if (self->continueButton) {
        auto& clicks = self->continueButton->onClick;
        // Without this a second check would add its handlers to those of the first, and one click
        // would run both.
        clicks.Clear();
        clicks += rt::Delegate<>([popup = self->continuePopup] { SetActive(popup, false); }, "HidePopup");
        clicks += rt::Delegate<>([] { AuthHandler::PlayClick(); }, "PlayClick");
    }
    SetActive(road->icon, true);
    if (self->continueButton) {
        // One side is made a std::string so that the texts are compared; two char pointers would
        // be compared by address.
        if (road->id != std::string(Constants::Providers::IDs::Password)) {
            // The handler outlives this coroutine, so it copies the adapter and the address and
            // does not hold road, which points into a local array.
            self->continueButton->onClick += rt::Delegate<>(
                [self, adapter = road->adapter, email] {
                    if (self) self->OnAuthButtonPressed_WithLoginHint(adapter.Get(), email);
                },
                "ContinueWithProvider");
        } else {
            // Set when the popup is offered, not at the click. ToStep(2) in the handler uses it up
            // to fill in the address, and CancelPreviousAuth takes it back.
            self->skipEmail = true;
            self->continueButton->onClick += rt::Delegate<>(
                [self] {
                    if (self) self->ToStep(2);
                },
                "ContinueWithEmail");
        }
    }
    if (self->continueAsText) self->continueAsText->SetText(rt::Format("Continue as {0}", email));
    // Shown last, when the icon, the text and the click handlers are in place.
    SetActive(self->continuePopup, true);
}
} // namespace

void AuthHandler::CheckLastLogin() {
    const std::string email = engine::PlayerPrefs::GetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, "");
    ULog::Log("AuthHandler: CheckLastLogin() for " + email);
    if (email.empty()) return;
    pending = CheckLastLoginRun(Self(this), email);
}

// --- back to the dashboard -----------------------------------------------------------------------------

void AuthHandler::UserSignedIn() {
    ULog::Log("UserSignedIn()");
    StartCoroutine(ReturnToDashboardAfterDelay());
}

engine::Routine AuthHandler::ReturnToDashboardAfterDelay() {
    co_yield engine::WaitForSeconds(1.5f);
    ToDashboard();
}

void AuthHandler::ToDashboard() {
    const bool loading = Loading && Loading->activeSelf();
    ULog::Log("ToDashboard! loading active? " + Bool(loading));
    // Done before the visibility test, so the overlay goes off even if the screen has been hidden
    // in the meantime.
    if (loading) ToggleLoading(false);
    // The delayed call or an alert's button may come after the screen was left; then there must be
    // no change of view.
    if (!gameObject()->activeInHierarchy()) return;
    ULog::Log("Dashboard was just updated. Going to dashboard.");
    ResetErrors();
    if (!UI) UI = UI::UIController::Instance();
    if (!UI) return;
    // The animations have to be chosen before ToDashboard starts the change of views.
    UI->ChangeShowAnimation(UI::UIController::View::Dashboard, UI::UIController::ShowAnimation::FromTop);
    UI->ChangeHideAnimation(UI::UIController::View::Auth, UI::UIController::HideAnimation::ToBottom);
    UI->ToDashboard();
}

// --- the attempt limiter -------------------------------------------------------------------------------

engine::Routine AuthHandler::SetConfigsRoutine() {
    while (!RemoteConfig::IsCreated() || !RemoteConfig::Instance()->IsReady()) co_yield nullptr;
    auto* config = RemoteConfig::Instance();
    const std::string attempts = config->GetConfig(Constants::Configs::MAX_AUTH_ATTEMPTS);
    const std::string wait = config->GetConfig(Constants::Configs::AUTH_WAIT_TIME_MINUTES);
    const auto parsedAttempts = ParseInt(attempts);
    const auto parsedWait = ParseInt(wait);
    if (parsedAttempts) maxAttempts = *parsedAttempts;
    // The wait is taken only if both values parse. With attempts "5" and wait "x", maxAttempts
    // becomes 5 and the wait stays as it was; with "x" and "10" neither changes.
    if (parsedAttempts && parsedWait) waitTimeMinutes = static_cast<float>(*parsedWait);
    if (!parsedAttempts || !parsedWait) {
        if (!parsedAttempts) ULog::LogError("AuthHandler - SetConfigs(): unable to parse max auth attempts from '" + attempts + "'");
        if (!parsedWait) ULog::LogError("AuthHandler - SetConfigs(): unable to parse auth wait time from '" + wait + "'");
        ULog::LogError("one of the following is bad int format: '" + attempts + "' or '" + wait + "'");
    }
    ULog::Log(rt::Format("AuthHandler: Max attempts is {0} times, have to wait {1} minutes after.", maxAttempts,
                         rt::FormatDouble(waitTimeMinutes)));
}

void AuthHandler::SetConfigs() { StartCoroutine(SetConfigsRoutine()); }

// The gate before a password is sent. While the lock is set it refuses, with an alert, until the
// wait since the last saved attempt is over; then it lifts the lock and lets the password through.
bool AuthHandler::CanSubmitPassword() {
    if (GetUserCanAuth()) return true;
    if (!PastTimeLimit()) {
        ShowDismissAlert("Too Many Attempts!", "You're making too many requests. Please wait a little before trying again.",
                         "OK", false);
        return false;
    }
    SetUserCanAuth(true);
    return true;
}

// Counts one wrong password. With maxAttempts at 3 and failures in quick succession, the first two
// store 1 and 2; the third stores 3 and sets the lock that CanSubmitPassword tests.
void AuthHandler::PostPasswordSubmit() {
    // Failures at least a full wait apart do not add up: the count starts again from 0 before this
    // one is added.
    if (PastTimeLimit()) {
        engine::PlayerPrefs::SetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 0);
        engine::PlayerPrefs::Save();
    }
    if (engine::PlayerPrefs::GetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 0) < maxAttempts) {
        IncrementUserAuthAttempts();
        if (engine::PlayerPrefs::GetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 0) >= maxAttempts) SetUserCanAuth(false);
        // Has to follow the PastTimeLimit test above, which would otherwise measure from this
        // attempt and not from the one before.
        SaveLastAuthAttempt();
    } else {
        // Reached when the stored count is already at the maximum, for instance 4 stored and a
        // maximum since lowered to 3. The saved time is not renewed in this case.
        SetUserCanAuth(false);
    }
}

bool AuthHandler::PastTimeLimit() {
    const auto now = engine::WallClock::LocalNow();
    ULog::Log("now: " + rt::FormatDouble(LocalMilliseconds(now)));
    const auto last = GetLastAuthAttempt();
    // Elapsed time is in fractional minutes: with a wait of 10, 9.5 minutes are too few and
    // exactly 10 are enough. An unreadable time counts as past, while a saved time ahead of the
    // clock gives a negative value and does not.
    const bool past = !last || std::chrono::duration<double, std::ratio<60>>(now - *last).count() >= waitTimeMinutes;
    ULog::Log("AuthHandler: PastTimeLimit = " + Bool(past));
    return past;
}

void AuthHandler::IncrementUserAuthAttempts() {
    const int count = engine::PlayerPrefs::GetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 0) + 1;
    engine::PlayerPrefs::SetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, count);
    engine::PlayerPrefs::Save();
    ULog::Log("AuthHandler: Increment User Auth Attempts to " + std::to_string(count));
}

// The lock is stored as 0 and its absence as 1. Lifting it also zeroes the count, so the user has
// the full number of tries again; setting it leaves the count alone.
void AuthHandler::SetUserCanAuth(bool canAuth) {
    engine::PlayerPrefs::SetInt(Constants::Prefs::CAN_AUTH, canAuth ? 1 : 0);
    if (canAuth) engine::PlayerPrefs::SetInt(Constants::Prefs::NUM_AUTH_ATTEMPTS, 0);
    engine::PlayerPrefs::Save();
    ULog::Log("AuthHandler: Set user can auth = " + Bool(canAuth));
}

// With nothing stored yet, the default of 1 lets the password through.
bool AuthHandler::GetUserCanAuth() { return engine::PlayerPrefs::GetInt(Constants::Prefs::CAN_AUTH, 1) == 1; }

void AuthHandler::SaveLastAuthAttempt() {
    // Whole milliseconds of the local wall clock, as text. PastTimeLimit subtracts this from the
    // same clock; saving UTC here alone would shift the elapsed time by the zone's offset.
    const std::string ms = rt::FormatDouble(std::floor(LocalMilliseconds(engine::WallClock::LocalNow())));
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_AUTH_ATTEMPT, ms);
    engine::PlayerPrefs::Save();
    ULog::Log("AuthHandler: Saved last auth attempt at " + ms);
}

std::optional<std::chrono::system_clock::time_point> AuthHandler::GetLastAuthAttempt() {
    if (!engine::PlayerPrefs::HasKey(Constants::Prefs::LAST_AUTH_ATTEMPT)) {
        ULog::Log("AuthHandler: No last auth attempt exists ");
        // With no attempt saved, the start of the clock is returned. That lies so far back that
        // PastTimeLimit finds any ordinary wait over.
        return std::chrono::system_clock::time_point{};
    }
    const std::string text = engine::PlayerPrefs::GetString(Constants::Prefs::LAST_AUTH_ATTEMPT, "");
    // Beyond what the clock can hold (about 292 years either side of 1970) the conversion would overflow.
    static const double kClockRangeMs = static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::duration::max()).count());
    double ms = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), ms);
    // The number has to fill the whole text. from_chars also reads "inf" and "nan" without an
    // error, so those need the isfinite test before the conversion.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(ms) ||
        std::fabs(ms) >= kClockRangeMs) {
        ULog::LogWarning("AuthHandler: the last auth attempt '" + text + "' is no time; it counts as past the wait");
        return std::nullopt;
    }
    return std::chrono::system_clock::time_point{} +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double, std::milli>(ms));
}

// --- errors --------------------------------------------------------------------------------------------

void AuthHandler::ShowDismissAlert(const std::string& title, const std::string& message, const std::string& button,
                                   bool toDashboard) {
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    // Stays empty unless the button is to lead to the dashboard. In that case the view is tested
    // at the press, since it can be gone by then.
    Popups::Alert::Handler onPress;
    if (toDashboard)
        onPress = [self = Self(this)] {
            if (self) self->ToDashboard();
        };
    alert->SetPositiveButton(button, std::move(onPress), true).Show();
}

// The common end of the settled requests: true means the caller may go on. A cancelled task is
// only logged, while a failed one has been reported on the screen by the time this returns false.
bool AuthHandler::HandleOutcome(bool succeeded, bool canceled, const std::exception_ptr& failure) {
    if (canceled) {
        ULog::Log("Task canceled.");
        return false;
    }
    if (succeeded) return true;
    ULog::LogError("AuthHandler: the request failed: " + rt::ExceptionMessage(failure));
    const platform::backend::FirebaseException* found = nullptr;
    if (FirebaseUtil::TryGetFirebaseException(failure, found)) {
        // Takes the same road as a code from OnAuthError1, so even a failed lookup ends normal
        // listening.
        HandleFirebaseErrorCode(static_cast<AuthError>(found->ErrorCode()));
    } else {
        ToggleLoading(false);
        ShowDismissAlert(Popups::Alert::kDEFAULT_TITLE, Popups::Alert::kDEFAULT_MESSAGE, "OK", false);
    }
    return false;
}

// Turns a backend error into field messages, an alert or the start of linking. Cases without their
// own ToggleLoading(false) get it from DisplayError or from
// HandleAccountExistsWithDifferentCredentials.
void AuthHandler::HandleFirebaseErrorCode(AuthError code) {
    const int number = static_cast<int>(code);
    ULog::Log("AuthHandler: HandleFirebaseErrorCode(" + std::to_string(number) + ")");
    // The attempt is over, and the next one subscribes again. The linking handlers are a separate
    // set and stay, so a wrong password can be retried while linking.
    ListenToEvents(false);
    auto onBoth = [this](const std::string& message) {
        DisplayError(emailError.Get(), message);
        DisplayError(passwordError.Get(), message);
    };
    switch (code) {
    case AuthError::UserDisabled:
        ToggleLoading(false);
        onBoth(UserDisabledError);
        ShowDismissAlert("Account Closed", UserDisabledError, "OK", false);
        break;
    case AuthError::AccountExistsWithDifferentCredentials:
        // Linking goes on as usual after the log entry, because SetIsLinkingProvider ignores a
        // start while the flag is set.
        if (isLinking) ULog::LogError("HandleFirebaseErrorCode: uh oh, link provider flag already set");
        HandleAccountExistsWithDifferentCredentials();
        break;
    case AuthError::EmailAlreadyInUse: onBoth(EmailInUseError); break;
    case AuthError::RequiresRecentLogin:
        ToggleLoading(false);
        ShowDismissAlert("Request Timed Out", "Going back to home.", "OK", true);
        break;
    case AuthError::InvalidEmail: onBoth(EmailInvalidError); break;
    case AuthError::WrongPassword:
        ULog::Log("AuthHandler wrong password");
        DisplayError(passwordError.Get(), WrongPasswordError);
        // Only this case counts towards the limit; an unknown user or an invalid address does not.
        PostPasswordSubmit();
        break;
    case AuthError::TooManyRequests: onBoth(TooManyRequestsError); break;
    case AuthError::UserNotFound: onBoth(UserNotFoundError); break;
    case AuthError::MissingPassword:
        ULog::Log("AuthHandler missing password");
        DisplayError(passwordError.Get(), rt::Format(RequiredError, "Password"));
        break;
    default:
        ULog::Log(rt::Format("Unknown error code: {0}", number));
        ToggleLoading(false);
        // A code without a case of its own is shown by its number, and the button leads back to
        // the dashboard.
        ShowDismissAlert("Error Code: " + std::to_string(number), Popups::Alert::kDEFAULT_MESSAGE, "OK", true);
        break;
    }
}

void AuthHandler::DisplayError(engine::TextLabel* text, const std::string& message) {
    ULog::Log(rt::Format("DisplayError({0})", message));
    ToggleLoading(false);
    // The label may be missing; loading has gone off by now and the event below is logged all the
    // same.
    if (text) {
        text->SetEnabled(true);
        text->SetText(message);
    }
    ULog::LogEvent("register_error", "error_code", message);
}

} // namespace VantorSDK::Scripts::Account
