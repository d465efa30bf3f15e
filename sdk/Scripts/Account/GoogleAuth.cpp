/*
 * Runs a Google sign-in from button to event. A button method records the wanted action in
 * AuthAction and opens the picker; Finish awaits the answer, and OnAuthenticationFinished turns
 * the account into a credential and raises the event that matches the action, or OnCancel when
 * there is no account. The plugin's configuration is built once the Firebase manager is ready, or
 * when GoogleConfig first needs it. If an error follows the event, the callback given to _attempt
 * signs out of the plugin.
 */
#include "sdk/Scripts/Account/GoogleAuth.h"

#include "platform/backend/GoogleAuthProvider.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/signin/GoogleSignIn.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Account {

using FirebaseScripts::FirebaseManager;
using Logging::ULog;
using SharedSDK::Scripts::Build::EnvironmentHelper;
using SharedSDK::Scripts::Build::EnvironmentType;
using platform::signin::GoogleSignIn;
using platform::signin::GoogleSignInException;

// --- the web client id -----------------------------------------------------------------------------------

std::string GoogleAuth::WebClientID() { return WebClientIDFor(EnvironmentHelper::Environment()); }

std::string GoogleAuth::WebClientIDFor(EnvironmentType environment) {
    // Stays null for a value outside the enum, which no case matches; the check after the switch
    // then throws.
    const char* name = nullptr;
    switch (environment) {
    case EnvironmentType::PROD: name = "PROD"; break;
    case EnvironmentType::STAGE: name = "STAGE"; break;
    case EnvironmentType::STAGE_DEV1: name = "STAGE_DEV1"; break;
    case EnvironmentType::STAGE_DEV2: name = "STAGE_DEV2"; break;
    case EnvironmentType::STAGE_DEV3: name = "STAGE_DEV3"; break;
    case EnvironmentType::EMULATORSTAGE:
        ULog::LogError("Webclient ID for emulator is not set to anything");
        return "";
    }
    if (!name)
        throw rt::ArgumentOutOfRangeException("environment", std::to_string(static_cast<int>(environment)) + " is not an environment");
    return platform::deployment::DeploymentSettings::Current()->GoogleWebClientId(name);
}

// --- lifecycle -------------------------------------------------------------------------------------------

void GoogleAuth::Awake() { _firebaseManager = FirebaseManager::Instance(); }

void GoogleAuth::Start() { StartCoroutine(WaitAndConfigure()); }

engine::Routine GoogleAuth::WaitAndConfigure() {
    // Awake can run before the manager exists, so it is looked up again once a frame until it is
    // there and ready.
    while (!_firebaseManager || !_firebaseManager->IsReady()) {
        if (!_firebaseManager) _firebaseManager = FirebaseManager::Instance();
        co_yield nullptr;
    }
    // A failure here is only logged: _configuration stays empty, and GoogleConfig tries again when
    // it is next called.
    try {
        const std::string id = WebClientID();
        ULog::Log("GoogleAuth: webClientId = " + id);
        _configuration = platform::signin::GoogleSignInConfiguration{id, true, true, false};
    } catch (const std::exception& e) {
        ULog::LogError(e.what());
    }
}

void GoogleAuth::OnEnable() { *AccountSettings::OnUserSignOut += rt::Delegate<>::Member<&GoogleAuth::SignOutQuietly>(this); }
void GoogleAuth::OnDisable() {
    *AccountSettings::OnUserSignOut -= rt::Delegate<>::Member<&GoogleAuth::SignOutQuietly>(this);
    _attempt.End();
}

// --- the Auth operations ---------------------------------------------------------------------------------

void GoogleAuth::OnReauthenticateAccount() {
    ULog::Log("GoogleAuth: OnReauthenticateAccount()");
    // Set before the picker opens: the answer comes later, and this field alone decides which
    // event an account raises.
    AuthAction = AuthActionType::Reauth;
    StartPicker();
}

void GoogleAuth::OnAuthButtonPressed(std::string) {
    ULog::Log("GoogleAuth: OnLoginButtonPressed()");
    AuthAction = AuthActionType::Auth;
    StartPicker();
}

void GoogleAuth::OnLinkAccountButtonPressed() {
    ULog::Log("GoogleAuth: OnLinkAccountButtonPressed()");
    AuthAction = AuthActionType::Link;
    StartPicker();
}

void GoogleAuth::OnUnlinkProviderButtonPressed() {
    ULog::Log("GoogleAuth: OnUnlinkProviderButtonPressed()");
    OnUnlink->Raise(Credential(), platform::backend::GoogleAuthProvider::ProviderId);
    SignOutQuietly();
}

void GoogleAuth::SignOut() {
    ULog::Log("GoogleAuth: SignOut()");
    try {
        // Sign-out can come before a picker was ever opened, so the plugin is given its
        // configuration here too.
        GoogleConfig();
        GoogleSignIn::Current()->SignOut();
    } catch (...) {
        ULog::Log(std::current_exception(), "GoogleAuth:SignOut", true, true);
        throw;
    }
}

// The plugin's failure is logged by SignOut; the callers here have nobody to pass it to.
void GoogleAuth::SignOutQuietly() {
    try {
        SignOut();
    } catch (...) {
    }
}

void GoogleAuth::LoginAndLink(std::string password) {
    // Uses what the last successful answer left in _credential and _email, so a sign-in has to
    // come first.
    OnLoginAndLink->Raise(_credential, GetAuthName(), _email, std::move(password));
}

// --- the plugin ------------------------------------------------------------------------------------------

bool GoogleAuth::GoogleConfig() {
    ULog::Log("GoogleAuth: GoogleConfig()");
    if (!_configuration) {
        try {
            _configuration = platform::signin::GoogleSignInConfiguration{WebClientID(), true, true, false};
        } catch (const std::exception& e) {
            ULog::LogError(rt::Format("GoogleAuth: GoogleConfig() => {0}", e.what()));
            OnCancel->Raise();
            return false;
        }
    }
    // A copy, so the two settings forced here stay out of the stored configuration, which
    // OnLoginSilently hands over as it is. The id token must be requested, since the credential is
    // made from it.
    auto active = *_configuration;
    active.UseGameSignIn = false;
    active.RequestIdToken = true;
    GoogleSignIn::Current()->SetConfiguration(active);
    return true;
}

void GoogleAuth::StartPicker() {
    // GoogleConfig has already raised OnCancel; raising it again would report one press twice.
    if (!GoogleConfig()) return;
    auto signIn = GoogleSignIn::Current()->SignIn();
    pending = Finish(engine::Ref<GoogleAuth>(this), std::move(signIn));
    rt::Forget(pending, "GoogleAuth.OnAuthenticationFinished");
}

void GoogleAuth::OnLoginSilently() {
    // AuthAction is not set on this path, so an account raises the event of the last action
    // chosen, or OnAuth if there was none. Without a configuration nothing happens, not even
    // OnCancel.
    if (!_configuration) return;
    GoogleSignIn::Current()->SetConfiguration(*_configuration);
    auto signIn = GoogleSignIn::Current()->SignInSilently();
    // Awaited here, so the answer is handled on the main thread like the picker's.
    pending = Finish(engine::Ref<GoogleAuth>(this), std::move(signIn));
    rt::Forget(pending, "GoogleAuth.OnLoginSilently");
}

void GoogleAuth::OnDisconnect() { GoogleSignIn::Current()->Disconnect(); }

// Settle turns cancellation and failure into a value, so the co_await does not throw for them and
// each outcome reaches one handler. self is taken by value because the coroutine can go on after
// StartPicker has returned.
rt::BoundTask<> GoogleAuth::Finish(engine::Ref<GoogleAuth> self, rt::Task<GoogleSignInUser> signIn) {
    rt::Settled<GoogleSignInUser> result = co_await rt::Settle(signIn);
    self->OnAuthenticationFinished(std::move(result));
}

void GoogleAuth::OnAuthenticationFinished(rt::Settled<GoogleSignInUser> result) {
    ULog::Log("GoogleAuth: OnAuthenticationFinished()");
    if (result.IsCanceled()) {
        ULog::LogWarning("GoogleAuth: Task was canceled");
        OnCancel->Raise();
        return;
    }
    if (!result.Succeeded()) {
        ULog::Log("GoogleAuth: Task was faulted");
        // Rethrown only to sort it by type: a plugin exception has a status and a message to log,
        // such as 12501 and "picker closed".
        try {
            std::rethrow_exception(result.Failure());
        } catch (const GoogleSignInException& e) {
            ULog::LogError(rt::Format("GoogleAuth: Exception ({0}), message: {1}", e.Status(), e.Message()));
        } catch (...) {
            ULog::LogError("GoogleAuth: Exception: " + rt::ExceptionToString(std::current_exception()));
        }
        OnCancel->Raise();
        return;
    }
    const GoogleSignInUser& user = result.Value();
    // Begun before an event is raised, since the receiver may report its error from within Raise.
    // The callback checks self because the component may be gone by then.
    _attempt.Begin([self = engine::Ref<GoogleAuth>(this)] {
        if (self) self->SignOutQuietly();
    });
    // Stored before the switch: the events carry them, and LoginAndLink needs them later. The
    // early returns above leave the last account's values in place.
    _credential = platform::backend::GoogleAuthProvider::GetCredential(user.IdToken, "");
    _email = user.Email;
    switch (AuthAction) {
    case AuthActionType::Link:
        ULog::Log("GoogleAuth: OnAuthenticationFinished() => Link");
        OnLink->Raise(_credential, GetAuthName());
        break;
    case AuthActionType::Auth:
        ULog::Log("GoogleAuth: OnAuthenticationFinished() => Auth");
        ULog::Log("GoogleAuth: email = " + _email);
        OnAuth->Raise(_credential, GetAuthName(), _email);
        break;
    case AuthActionType::Reauth: OnReauth->Raise(_credential, GetAuthName()); break;
    default:
        // No event was raised, so no result will follow for this attempt. Unlink (3) would land
        // here, as it has no case of its own.
        _attempt.End();
        ULog::LogError(rt::Format("auth action '{0}' not recognized", static_cast<int>(AuthAction)));
        throw rt::ArgumentOutOfRangeException("AuthAction", "auth action not recognized");
    }
}

} // namespace VantorSDK::Scripts::Account
