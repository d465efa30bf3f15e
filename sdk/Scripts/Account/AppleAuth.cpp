/*
 * Turns the results of an Apple login into the events the account code listens to. The sign-in,
 * link and re-authenticate buttons note their action before starting the login, because OnLogin
 * reads it to choose the event. A link is announced and also tried in LinkWithRetry, which
 * announces it again if the service hands back a different credential. On this platform
 * StartPluginLogin just logs an error and raises the cancel event, so those attempts end there.
 */
#include "sdk/Scripts/Account/AppleAuth.h"

#include "engine/GameObject.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/OAuthProvider.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Account {

using Logging::ULog;
using platform::backend::FirebaseAccountLinkException;

void AppleAuth::OnAwake() {
    // The native plugin flow does not run in this system.
    engine::Object::Destroy(gameObject());
}

void AppleAuth::StartPluginLogin() {
    ULog::LogError("AppleAuth: Sign in with Apple is not available on this platform");
    // Tells the listeners that the attempt is over; they would otherwise get no answer to the
    // button.
    RaiseCancelled();
}

void AppleAuth::OnAuthButtonPressed(std::string) {
    action = AuthAction::Auth;
    StartPluginLogin();
}

void AppleAuth::OnLinkAccountButtonPressed() {
    action = AuthAction::Link;
    StartPluginLogin();
}

void AppleAuth::OnReauthenticateAccount() {
    action = AuthAction::Reauth;
    StartPluginLogin();
}

void AppleAuth::OnUnlinkProviderButtonPressed() {
    ULog::Log("AppleAuth: OnUnlinkProviderButtonPressed()");
    // An unlink is told by its provider id, so the credential sent with it is empty.
    OnUnlink->Raise(Credential(), "apple.com");
    SignOut();
}

void AppleAuth::SignOut() { ULog::Log("AppleAuth: SignOut -- does this work?"); }

void AppleAuth::LoginAndLink(std::string password) {
    ULog::Log("AppleAuth: LoginAndLink()");
    // Sends the credential and e-mail held in the fields, where OnLogin leaves them.
    OnLoginAndLink->Raise(cred, GetAuthName(), email, std::move(password));
}

void AppleAuth::OnLogin(const LoginArgs& args) {
    ULog::Log("Sign in with Apple login has completed.");
    ULog::Log(args.DisplayName + " " + args.Email);
    // Both fields are set before an event is raised, so a listener that calls GetCurrEmail or
    // LoginAndLink gets this login's values.
    email = args.Email;
    cred = platform::backend::OAuthProvider::GetCredential("apple.com", args.IdentityToken, args.RawNonce, "");
    switch (action) {
    case AuthAction::Auth: OnAuth->Raise(cred, GetAuthName(), email); break;
    case AuthAction::Reauth: OnReauth->Raise(cred, GetAuthName()); break;
    case AuthAction::Link:
        RaiseLink(cred);
        pending = LinkWithRetry(engine::Ref<AppleAuth>(this), cred);
        rt::Forget(pending, "AppleAuth.OnLogin");
        break;
    // Unlinking needs no login, so a login with that action raises nothing.
    default: break;
    }
}

// The link itself, to learn whether the service handed back an updated credential to retry with.
rt::BoundTask<> AppleAuth::LinkWithRetry(engine::Ref<AppleAuth> self, Credential credential) {
    // The manager, its auth and the user can each be null; any of these ends the attempt with a
    // log line and no link.
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    auto auth = manager ? manager->GetAuth() : nullptr;
    auto user = auth ? auth->CurrentUser() : nullptr;
    if (!user) {
        ULog::Log("AppleAuth: OnLogin() => LinkFailed");
        co_return;
    }
    auto link = user->LinkWithCredentialAsync(credential);
    auto outcome = co_await rt::Settle(link);
    if (outcome.Succeeded()) co_return;
    Credential updated;
    try {
        // Rethrown to learn its type. A link exception may carry an updated credential, while
        // other failures leave it empty and count as a plain failed link.
        std::rethrow_exception(outcome.Failure());
    } catch (const FirebaseAccountLinkException& e) {
        updated = e.UserInfo().UpdatedCredential;
    } catch (...) {
    }
    // Trying the refused credential again would gain nothing, so the new one has to be valid and
    // different.
    if (updated.IsValid() && !(updated == credential)) {
        ULog::Log("AppleAuth: OnLogin() => Linking failed, retrying with updated credentials");
        self->cred = updated;
        RaiseLink(updated);
    } else {
        ULog::Log("AppleAuth: OnLogin() => LinkFailed");
    }
}

void AppleAuth::OnCredentialState(const std::string& state, const std::string& error) {
    ULog::Log(rt::Format("User credential state is: {0}", state));
    // Without an error text the state is merely logged; with one the attempt ends as cancelled.
    if (!error.empty()) {
        ULog::Log(rt::Format("Errors occurred: {0}", error));
        RaiseCancelled();
    }
}

void AppleAuth::OnError(const std::string& error) {
    ULog::Log(rt::Format("A Sign in with Apple error has occured! {0}", error));
    RaiseCancelled();
}

} // namespace VantorSDK::Scripts::Account
