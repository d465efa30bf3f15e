/*
 * Turns a Facebook login into a credential and raises the event that matches the operation the
 * player chose. Each login operation records itself in authAction and calls LogInWithPerms;
 * AuthCallback later reads that field to pick the branch. Reauth and Link raise their events from
 * there, while Auth first asks the graph for the address and raises OnAuth in GetFacebookEmail.
 * Unlinking needs no login and raises its event at once. The cred and email members carry results
 * between these steps and on to LoginAndLink.
 */
#include "sdk/Scripts/Account/FacebookAuth.h"

#include "engine/Time.h"
#include "platform/backend/FacebookAuthProvider.h"
#include "platform/signin/SocialLogin.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <algorithm>

namespace VantorSDK::Scripts::Account {

using Logging::ULog;
using platform::signin::SocialLogin;

namespace {
const std::vector<std::string> kReadPermissions = {"email", "public_profile"};

// Runs on the component while it lives; the SDK may answer after it is gone.
template <class Arg>
std::function<void(Arg)> While(FacebookAuth* adapter, void (FacebookAuth::*handler)(const Arg&)) {
    // The capture is an engine::Ref tested at call time; a raw pointer could not show that the
    // component had gone.
    return [self = engine::Ref<FacebookAuth>(adapter), handler](Arg arg) {
        if (self) (self.Get()->*handler)(arg);
    };
}
} // namespace

void FacebookAuth::Awake() {
    auto sdk = SocialLogin::Current();
    sdk->SelectAppEntry(0);
    sdk->SetIosUrlSuffix(Data::GameConfig::IosUrlSuffix());
    // An SDK that is already running, for instance when a second FacebookAuth awakes, is only
    // activated. Otherwise activation waits for InitCallback, once initialisation has succeeded.
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    sdk->Init([self = engine::Ref<FacebookAuth>(this)] {
        if (self) self->InitCallback();
    }, &FacebookAuth::OnHideGame);
}

void FacebookAuth::InitCallback() {
    auto sdk = SocialLogin::Current();
    if (!sdk->IsInitialized()) {
        ULog::Log("Failed to Initialize the Facebook SDK");
        return;
    }
    ULog::Log("FB: Initalized app id " + sdk->AppId());
    sdk->ActivateApp();
}

// False stops scaled game time with 0, and true sets it to 1 whatever the scale was before.
void FacebookAuth::OnHideGame(bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); }

// The sign-out event is static and can outlive this component, so OnDisable must remove an equal
// delegate, or a later sign-out would call into a dead object.
void FacebookAuth::OnEnable() { *AccountSettings::OnUserSignOut += rt::Delegate<>::Member<&FacebookAuth::SignOut>(this); }
void FacebookAuth::OnDisable() {
    *AccountSettings::OnUserSignOut -= rt::Delegate<>::Member<&FacebookAuth::SignOut>(this);
    _attempt.End();
}

// --- the Auth operations ---------------------------------------------------------------------------------

void FacebookAuth::OnReauthenticateAccount() {
    // Set before the login starts, since AuthCallback learns only from this field which operation
    // the answer belongs to.
    authAction = AuthAction::Reauth;
    LogInWithPerms();
}

// The login hint is ignored; the login dialog is opened with the read permissions alone.
void FacebookAuth::OnAuthButtonPressed(std::string) {
    authAction = AuthAction::Auth;
    LogInWithPerms();
}

void FacebookAuth::OnLinkAccountButtonPressed() {
    ULog::Log("FacebookAuth: OnLinkAccountButtonPressed()");
    authAction = AuthAction::Link;
    LogInWithPerms();
}

void FacebookAuth::OnUnlinkProviderButtonPressed() {
    authAction = AuthAction::Unlink;
    ULog::Log("FacebookAuth: OnUnlinkProviderButtonPressed()");
    // The credential passed is default-constructed, so the provider id is what tells listeners
    // which account to unlink. The event goes out before the SDK session is closed.
    OnUnlink->Raise(Credential(), platform::backend::FacebookAuthProvider::ProviderId);
    SignOut();
}

void FacebookAuth::SignOut() {
    ULog::Log("FacebookAuth: SignOut()");
    SocialLogin::Current()->LogOut();
}

// Relies on values left by an earlier login: cred is filled in AuthCallback, email only by
// GetFacebookEmail on the Auth route.
void FacebookAuth::LoginAndLink(std::string password) { OnLoginAndLink->Raise(cred, GetAuthName(), email, std::move(password)); }

void FacebookAuth::LogInWithPerms() {
    SocialLogin::Current()->LogInWithReadPermissions(kReadPermissions, While(this, &FacebookAuth::AuthCallback));
}

// --- the SDK's answers -----------------------------------------------------------------------------------

void FacebookAuth::AuthCallback(const platform::signin::SocialLoginResult& result) {
    ULog::Log("FacebookAuth: Authcallback()");
    auto sdk = SocialLogin::Current();
    auto token = sdk->CurrentAccessToken();
    // A missing token counts as a cancelled login whatever the cause. Testing token here also
    // covers the dereferences further down.
    if (!sdk->IsLoggedIn() || !result.AccessToken || !token) {
        OnCancel->Raise();
        ULog::LogError("FacebookLogin: Authcallback() => User cancelled login");
        return;
    }
    ULog::Log("FacebookAuth: Authcallback() => User is logged in");
    ULog::Log(token->UserId);
    const auto& granted = token->Permissions;
    // A player can log in and still decline the address. With only "public_profile" granted, Auth
    // and Reauth stop at the alert and raise OnCancel, while Link carries on.
    const bool hasEmail = std::find(granted.begin(), granted.end(), "email") != granted.end();
    if (!hasEmail && authAction != AuthAction::Link) {
        ULog::Log("FacebookAuth: Authcallback() => No Email perm");
        auto alert = std::make_shared<Popups::Alert>("Email is Required", "Our app requires your email in order to cash out.", true);
        alert->SetPositiveButton("Okay!", nullptr, true).Show();
        OnCancel->Raise();
        return;
    }
    ULog::Log("FacebookAuth: Authcallback() => Proceed with auth action");
    cred = platform::backend::FacebookAuthProvider::GetCredential(token->TokenString);
    // Begun before the switch, so the attempt is already open when a listener reacts to OnReauth
    // or OnLink. The callback holds a Ref because it may run after the component has gone.
    _attempt.Begin([self = engine::Ref<FacebookAuth>(this)] {
        if (self) self->SignOut();
    });
    switch (authAction) {
    case AuthAction::Auth:
        ULog::Log("FacebookAuth: Authcallback() => Auth");
        // This branch alone needs the address, so it makes a second request and leaves raising
        // OnAuth to GetFacebookEmail.
        SocialLogin::Current()->GraphGet(kGraphQuery, While(this, &FacebookAuth::GetFacebookEmail));
        break;
    case AuthAction::Reauth:
        ULog::Log("FacebookAuth: Authcallback() => Reauth");
        OnReauth->Raise(cred, GetAuthName());
        break;
    case AuthAction::Link:
        ULog::Log("FacebookAuth: Authcallback() => Link");
        OnLink->Raise(cred, GetAuthName());
        break;
    // Unlink has no case, as it starts no login; it can arrive here if it replaced another action
    // while a login was pending. The attempt is closed before listeners hear of the cancellation.
    default:
        _attempt.End();
        OnCancel->Raise();
        ULog::Log("Default case");
    }
}

void FacebookAuth::GetFacebookEmail(const platform::signin::SocialGraphResult& result) {
    ULog::Log("FacebookAuth: GetFacebookEmail()");
    if (!result.Error.empty()) {
        ULog::Log("FacebookAuth: GetFacebookEmail() => error");
        // The credential was already obtained, but without a graph answer the sign-in is given up:
        // the attempt ends first, then OnCancel is raised.
        _attempt.End();
        OnCancel->Raise();
        ULog::LogError(result.Error);
        return;
    }
    // An answer without an address signs in without one, never with an earlier login's (maybe another
    // account's, which would then be stored as the last address).
    auto it = result.ResultDictionary.find("email");
    email = it == result.ResultDictionary.end() ? std::string() : it->second;
    ULog::Log("FacebookAuth: Email: " + email);
    // The attempt is still open when this is raised; within this class only a graph error, the
    // default case and OnDisable end it.
    OnAuth->Raise(cred, GetAuthName(), email);
}

} // namespace VantorSDK::Scripts::Account
