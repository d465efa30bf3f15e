#pragma once
// The provider adapter for Facebook accounts: it initialises the social-network login SDK, logs the
// player in with read permissions, insists on the e-mail permission (outside linking), reads the
// account's address from the social graph, turns the access token into a credential of the
// authentication service and hands it to CredentialHandler through its static events. Its shape follows
// GoogleAuth. Main thread only (the SDK calls back there).
#include "engine/Ref.h"
#include "platform/signin/ISocialLoginSdk.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/Account/AuthAdapterEvents.h"
#include "sdk/Scripts/Account/AuthAttempt.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class FacebookAuth : public Auth, public AuthAdapterEvents<FacebookAuth> {
public:
    enum class AuthAction : int { Link = 0, Reauth = 1, Unlink = 2, Auth = 3 };
    using AuthEmail = rt::Event<std::string>;

    static constexpr const char* kGraphQuery = "/me?fields=id,name,email";

    // Declared, never raised.
    static inline engine::RunStatic<AuthEmail> OnProviderLookup{engine::kPrepared, &General::WithEmptyHandler};

    AuthAction authAction = AuthAction::Auth;
    Credential cred;
    std::string email;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnReauthenticateAccount() override;
    void OnAuthButtonPressed(std::string loginHint) override;
    void OnLinkAccountButtonPressed() override;
    void OnUnlinkProviderButtonPressed() override;
    void SignOut() override;
    void LoginAndLink(std::string password) override;
    std::string GetAuthName() override { return "Facebook"; }
    std::string GetCurrEmail() override { return email; }

    void LogInWithPerms();
    void AuthCallback(const platform::signin::SocialLoginResult& result);
    void GetFacebookEmail(const platform::signin::SocialGraphResult& result);

private:
    void InitCallback();
    static void OnHideGame(bool gameShown);

    AuthAttempt _attempt;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::FacebookAuth, "VantorSDK.Scripts.Account.FacebookAuth")
