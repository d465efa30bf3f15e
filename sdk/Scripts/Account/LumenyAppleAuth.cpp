/*
 * Runs Apple sign-in, re-authentication and linking through a web page and turns the page's answer
 * into a login, a user reload or a cancel. The button handlers enter LoginWeb, whose coroutine
 * builds the address, records the action in _pending and starts the platform flow. The flow's end
 * comes back through the static NativelyInvokedCallback, which raises CallbackReceived for the
 * subscribed components. OnCallbackReceived matches the answer to _pending, then ParseQuery and
 * HandleWebResponse sign in with the returned token or, for a link, reload the user. A component
 * must be enabled to hear the answer.
 */
#include "sdk/Scripts/Account/LumenyAppleAuth.h"

#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/FunctionsException.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/signin/WebAuthentication.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "SharedSDK/Scripts/Extensions/UriExtensions.h"
#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Constants/URLs.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"

#include <algorithm>

namespace VantorSDK::Scripts::Account {

using Logging::ULog;
using SharedSDK::Scripts::Extensions::UriExtensions;
using SharedSDK::Scripts::Utility::UrlGuard;
using Self = engine::Ref<LumenyAppleAuth>;

namespace {

void ShowAlert(const std::string& title, const std::string& message, const char* button) {
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    alert->SetPositiveButton(button, nullptr, true).Show();
}

// The action travels as a plain int through the event and the platform callback, so
// OnCallbackReceived compares numbers made by this same cast.
int ActionNumber(AppleAuth::AuthAction action) { return static_cast<int>(action); }

std::string RemoteAuthUrl() {
    auto* config = FirebaseScripts::RemoteConfig::Instance();
    return config ? config->LumenyAppleAuthUrl() : std::string();
}

} // namespace

// --- lifecycle -------------------------------------------------------------------------------------------

void LumenyAppleAuth::OnAwake() {
    if (!_loadingScreen) ULog::LogError("loading screen not set in LumenyAppleAuth");
}

// Paired with OnDisabled, which removes the same delegate, so the static event does not call a
// disabled component.
void LumenyAppleAuth::OnEnabled() {
    *CallbackReceived += rt::Delegate<SignInWithVantorWebResult, int>::Member<&LumenyAppleAuth::OnCallbackReceived>(this);
}

void LumenyAppleAuth::OnDisabled() {
    *CallbackReceived -= rt::Delegate<SignInWithVantorWebResult, int>::Member<&LumenyAppleAuth::OnCallbackReceived>(this);
}

void LumenyAppleAuth::NativelyInvokedCallback(SignInWithVantorWebResult result, int authAction) {
    CallbackReceived->Raise(std::move(result), authAction);
}

void LumenyAppleAuth::OnAuthButtonPressed(std::string) { LoginWeb(AuthAction::Auth); }
void LumenyAppleAuth::OnLinkAccountButtonPressed() { LoginWeb(AuthAction::Link); }
void LumenyAppleAuth::OnReauthenticateAccount() { LoginWeb(AuthAction::Reauth); }

void LumenyAppleAuth::LoginAndLink(std::string) {
    ShowAlert("Login to Vantor Account", "Login with your Vantor account, then link your Apple.", "Okay");
}

void LumenyAppleAuth::ShowLoading(bool on) {
    if (_loadingScreen) _loadingScreen->SetActive(on);
}

// --- the web flow ----------------------------------------------------------------------------------------

bool LumenyAppleAuth::MayReceiveToken(const std::string& url) {
    if (UrlGuard::SchemeOf(url) != "https") return false;
    const std::string host = UrlGuard::HostOf(url);
    if (host.empty()) return false;
    // The host must equal a whole entry: a listed parent domain does not admit its subdomains.
    // Entries are lowered first, so the settings may spell them with capitals.
    const auto& allowed = platform::deployment::DeploymentSettings::Current()->WebSignInHosts();
    return std::any_of(allowed.begin(), allowed.end(), [&](const std::string& h) { return rt::ToLowerInvariant(h) == host; });
}

void LumenyAppleAuth::LoginWeb(AuthAction webAction) {
    // pending holds the running task; _pending is the action that waits for an answer. The
    // coroutine can outlive this call, so it gets the component as a Ref instead of using this.
    pending = LoginWebRun(Self(this), webAction);
    rt::Forget(pending, "LumenyAppleAuth.LoginWeb");
}

// Ends a link attempt that never reached the web flow. No answer will come for it, so the loading
// screen and the cancel are dealt with here. The exception is rethrown to learn its type: a
// backend error with code 7 gives the title "Error Code 7", another type keeps "Error".
void LumenyAppleAuth::FailedTokenFetch(const std::exception_ptr& failure) {
    std::string title = "Error";
    int code = 0;
    bool coded = false;
    try {
        std::rethrow_exception(failure);
    } catch (const platform::backend::FunctionsException& e) {
        code = static_cast<int>(e.ErrorCode());
        coded = true;
    } catch (const platform::backend::FirebaseException& e) {
        code = e.ErrorCode();
        coded = true;
    } catch (...) {
    }
    // The flag is needed because code 0 alone could not tell an error code of 0 from an exception
    // without one.
    if (coded) {
        ULog::LogError(rt::Format("failed to retrieve custom token due to {0}: {1}", code, rt::ExceptionMessage(failure)));
        title = rt::Format("Error Code {0}", code);
    } else {
        ULog::LogError(rt::Format("failed to retrieve custom token due to: {0}", rt::ExceptionMessage(failure)));
    }
    ShowAlert(title, "Unable to link your Apple. Please try again later!", "Okay");
    ShowLoading(false);
    RaiseCancelled();
}

rt::BoundTask<> LumenyAppleAuth::LoginWebRun(Self self, AuthAction webAction) {
    const std::string remote = RemoteAuthUrl();
    std::string url = Constants::URLs::VANTOR_WEB_AUTH_URI(remote);
    // The address as it may be logged: the token is added last, and only to the address that is opened.
    std::string shown;
    if (webAction == AuthAction::Link) {
        // Shown before the token fetch, which may take a while; once the flow has started it stays
        // up until OnCallbackReceived hides it. The address is checked first, so no token is even
        // requested for a page that may not have it.
        self->ShowLoading(true);
        // The user's custom token goes nowhere but the allowed page.
        if (!MayReceiveToken(url)) {
            self->FailedTokenFetch(std::make_exception_ptr(
                rt::InvalidOperationException("the web sign-in page is not on an allowed https host")));
            co_return;
        }
        auto fetch = CredentialHandler::FetchCustomToken();
        auto token = co_await rt::Settle(fetch);
        if (!token.Succeeded()) {
            self->FailedTokenFetch(token.Failure());
            co_return;
        }
        shown = UriExtensions::AddParameter(url, "linking", "true");
        url = UriExtensions::AddParameter(shown, "token", token.Value());
    } else if (webAction == AuthAction::Auth || webAction == AuthAction::Reauth) {
        url = shown = UriExtensions::AddParameter(url, "linking", "false");
    } else {
        RaiseCancelled();
        ULog::LogError(rt::Format("attempted to use Vantor Web Apple Auth for action {0} which is not permitted.", ActionNumber(webAction)));
        throw rt::InvalidOperationException(rt::Format("LoginWeb with auth action '{0}' is not permitted", ActionNumber(webAction)));
    }
    ULog::Log("attempting sign in using auth url '" + remote + "'");
    auto flow = platform::signin::WebAuthentication::Current();
    if (!flow) {
        ULog::LogError(rt::Format("not implemented for this platform - would use '{0}' to authenticate action {1}", shown,
                                  ActionNumber(webAction)));
        self->ShowLoading(false);
        RaiseCancelled();
        co_return;
    }
    // Set before Start, so an answer that arrives while Start is still running already finds its
    // action waiting. It replaces an earlier waiting action, whose answer is then dropped if the
    // two actions differ.
    self->_pending = webAction;
    const int number = ActionNumber(webAction);
    // The lambda captures the number and not the component, so the flow holds no reference to
    // self; the way back is the static event.
    flow->Start(url, [number](platform::signin::WebAuthenticationOutcome outcome) {
        NativelyInvokedCallback(SignInWithVantorWebResult(std::move(outcome)), number);
    });
}

// --- the page's answer -----------------------------------------------------------------------------------

LumenyAppleAuth::Parameters LumenyAppleAuth::ParseQuery(const std::string& query) {
    // Splits on & and on the first =, and decodes afterwards, so an encoded & or = inside a value
    // does not split it. "?success=false&&code=10&code=12" gives success=false and code=10: the
    // leading ? and the empty piece are skipped, and emplace ignores the second code.
    Parameters parameters;
    std::string_view rest(query);
    if (!rest.empty() && rest.front() == '?') rest.remove_prefix(1);
    while (!rest.empty()) {
        // The last piece has no &, so find gives npos and both min calls clamp to what is left.
        // For "a=1&b=2" end is 3 and 4 characters go, separator included; for "a=1" end is 3 and 3
        // go.
        const size_t end = std::min(rest.find('&'), rest.size());
        std::string_view piece = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (piece.empty()) continue;
        // Without an = the whole piece becomes the name, with an empty value.
        const size_t eq = piece.find('=');
        std::string name = UriExtensions::FormDecode(piece.substr(0, eq));
        std::string value = eq == std::string_view::npos ? std::string() : UriExtensions::FormDecode(piece.substr(eq + 1));
        parameters.emplace(std::move(name), std::move(value)); // the first value of a name stays
    }
    return parameters;
}

void LumenyAppleAuth::OnCallbackReceived(SignInWithVantorWebResult result, int authAction) {
    // Only the answer of the flow that waits for one is taken: another would act on a sign-in nobody started.
    if (!_pending || ActionNumber(*_pending) != authAction) {
        ULog::LogWarning(rt::Format("LumenyAppleAuth: dropped a web sign-in answer for action {0}: no such sign-in is waiting",
                                    authAction));
        return;
    }
    const auto webAction = *_pending;
    // Cleared before the answer is handled, so a second answer to the same flow is dropped and the
    // handling may start a new flow.
    _pending.reset();
    ShowLoading(false);
    if (result.Cancelled) {
        ULog::Log("user cancelled login attempt");
    } else if (result.Successful) {
        bool alerted = false;
        const std::string shown = SignInWithVantorWebResult::Redacted(result.Response);
        try {
            // True means the answer has been dealt with, and the return skips both the general
            // alert and RaiseCancelled. False or an exception falls through to them.
            if (HandleWebResponse(ParseQuery(result.Response), webAction, alerted)) return;
            ULog::LogError(rt::Format("failed to handle response for action {0} for response '{1}'", authAction, shown));
        } catch (const std::exception& e) {
            ULog::LogError(rt::Format("couldn't retrieve parameters for action {0} from '{1}' due to {2}", authAction, shown, e.what()));
        }
        if (!alerted) ShowAlert("Login Failed", "Something went wrong! Please try again later.", "OK");
    } else {
        ULog::LogError(rt::Format("action: {0}; error: {1} code {2} description {3}", authAction, result.ErrorDomain,
                                  result.ErrorCode, result.ErrorDescription));
        ShowAlert(rt::Format("Error Code: {0}", result.ErrorCode), "Something went wrong! Please try again later.", "OK");
    }
    RaiseCancelled();
}

// Returns whether the answer was dealt with, not whether it succeeded: a link the page refused
// still returns true, with alerted set because the user has already been told.
bool LumenyAppleAuth::HandleWebResponse(const Parameters& parameters, AuthAction webAction, bool& alerted) {
    alerted = false;
    if (parameters.empty()) {
        ULog::LogError("no keys in parameters");
        return false;
    }
    switch (webAction) {
    case AuthAction::Link: {
        bool success = false;
        std::string code, message;
        if (ParseWebLinkError(parameters, success, code, message)) {
            ULog::LogError(rt::Format("failed for {0} action: error code {1}: {2}", ActionNumber(webAction), code, message));
            ShowUserFriendlyAlert(code);
            alerted = true;
        } else {
            UpdateUserProviders();
        }
        return true;
    }
    case AuthAction::Auth:
    case AuthAction::Reauth: {
        auto token = parameters.find("token");
        if (token == parameters.end() || token->second.empty()) {
            ULog::LogError("received empty token in response");
            return false;
        }
        auto* credentials = CredentialHandler::Instance();
        if (!credentials) {
            ULog::LogError("LumenyAppleAuth: no credential handler to sign in with the token");
            return false;
        }
        credentials->LoginWithCustomToken(token->second, webAction == AuthAction::Reauth, GetAuthName());
        return true;
    }
    default: ULog::LogError(rt::Format("no handling for action {0}", ActionNumber(webAction))); return false;
    }
}

// Returns true when there is an error to report. The success value is compared without regard to
// case, so "TRUE" counts as success, while a missing value or one such as "yes" is an error with
// code "-1". "success=false&code=10" gives code "10" and the default message.
bool LumenyAppleAuth::ParseWebLinkError(const Parameters& parameters, bool& success, std::string& errorCode, std::string& message) {
    success = false;
    auto found = parameters.find("success");
    const std::string text = found == parameters.end() ? std::string() : rt::ToLowerInvariant(found->second);
    if (text != "true" && text != "false") {
        errorCode = "-1";
        message = "The server's response was not recognized.";
        return true;
    }
    success = text == "true";
    if (success) return false;
    auto code = parameters.find("code");
    errorCode = code == parameters.end() ? "-1" : code->second;
    auto said = parameters.find("message");
    message = said == parameters.end() ? "No additional info available." : said->second;
    return true;
}

// FirebaseUtil maps the page's text code to a number. A code it cannot map gets the generic alert;
// a number without a case, say 42, gets the title "Error Code 42".
void LumenyAppleAuth::ShowUserFriendlyAlert(const std::string& code) {
    const std::string name = GetAuthName();
    int mapped = 0;
    if (!FirebaseScripts::FirebaseUtil::WebErrorCodeToFirebaseErrorCode(code, mapped)) {
        ShowAlert("Error", "An unknown error has occurred. Please try again later.", "Okay");
        return;
    }
    switch (mapped) {
    case 1: ShowAlert("Internal Error", "Something went wrong. Please try again later.", "Okay"); break;
    case 6: ShowAlert("Login to Vantor Account", rt::Format("Login with your Vantor account to link your {0}.", name), "Okay"); break;
    // Cases 10 and 15 share a title but name opposite sides: here the outside account is taken,
    // there the Vantor account already has another one.
    case 10:
        ShowAlert("Account Already Linked!", rt::Format("This {0} account is already linked to a different Vantor account.", name), "Okay");
        break;
    case 15:
        ShowAlert("Account Already Linked!", rt::Format("This Vantor account is already linked to a different {0} account.", name), "Okay");
        break;
    case 19: ShowAlert("Network Error", "The network request failed. Please try again.", "Okay"); break;
    default: ShowAlert(rt::Format("Error Code {0}", mapped), "An unknown error has occurred. Please try again later.", "Okay");
    }
}

void LumenyAppleAuth::UpdateUserProviders() {
    pending = UpdateUserProvidersRun(Self(this));
    rt::Forget(pending, "LumenyAppleAuth.UpdateUserProviders");
}

rt::BoundTask<> LumenyAppleAuth::UpdateUserProvidersRun(Self self) {
    self->ShowLoading(true);
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    auto auth = manager ? manager->GetAuth() : nullptr;
    auto user = auth ? auth->CurrentUser() : nullptr;
    // A missing manager, auth or user becomes an already failed task, so it takes the same path as
    // a failed reload: the loading screen goes away and the error is logged.
    rt::Task<void> reload = user ? user->ReloadAsync()
                                 : rt::FromException<void>(std::make_exception_ptr(rt::InvalidOperationException("user must be signed in")));
    auto outcome = co_await rt::Settle(reload);
    self->ShowLoading(false);
    if (outcome.Succeeded())
        CredentialHandler::LinkedAppleUsingWeb();
    else
        ULog::LogError(rt::Format("error while reloading user providers: {0}", rt::ExceptionMessage(outcome.Failure())));
}

} // namespace VantorSDK::Scripts::Account
