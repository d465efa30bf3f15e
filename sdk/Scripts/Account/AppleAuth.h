#pragma once
// The adapters for Apple accounts. AppleAuth is the native adapter over the Sign in with Apple plugin;
// in this system its object removes itself the moment the component is created, so it signs nobody in,
// but it is the base of the web adapter (LumenyAppleAuth) and owns the static events the sign-in view
// listens to (OnCancel ends an attempt). Main thread only.
#include "engine/Ref.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/Account/AuthAdapterEvents.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class AppleAuth : public Auth, public AuthAdapterEvents<AppleAuth> {
public:
    enum class AuthAction : int { Link = 0, Reauth = 1, Unlink = 2, Auth = 3 };

    // What the plugin's login answers.
    struct LoginArgs {
        std::string DisplayName;
        std::string Email;
        std::string IdentityToken;
        std::string RawNonce;
    };

    std::string email;
    Credential cred;
    AuthAction action = AuthAction::Auth;

    static void RaiseCancelled() { OnCancel->Raise(); }
    static void RaiseLink(Credential credential) { OnLink->Raise(std::move(credential), "Apple"); }

    void Awake() override { OnAwake(); }
    void OnEnable() override { OnEnabled(); }
    void OnDisable() override { OnDisabled(); }
    // The creation, enable and disable hooks: the native adapter's creation hook destroys its object.
    virtual void OnAwake();
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}

    void OnAuthButtonPressed(std::string loginHint) override;
    void OnLinkAccountButtonPressed() override;
    void OnReauthenticateAccount() override;
    void OnUnlinkProviderButtonPressed() override;
    void SignOut() override;
    void LoginAndLink(std::string password) override;
    std::string GetAuthName() override { return "Apple"; }
    std::string GetCurrEmail() override { return email; }

    // --- the plugin's callbacks ---
    void OnLogin(const LoginArgs& args);
    void OnCredentialState(const std::string& state, const std::string& error);
    void OnError(const std::string& error);

    // The last link started by OnLogin (tests wait on it).
    rt::Task<void> pending;

private:
    // Starts the plugin's login; no plugin on this platform ends the attempt.
    void StartPluginLogin();
    static rt::BoundTask<> LinkWithRetry(engine::Ref<AppleAuth> self, Credential credential);
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AppleAuth, "VantorSDK.Scripts.Account.AppleAuth")
