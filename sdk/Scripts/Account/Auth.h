#pragma once
// The provider adapter the screens talk to: sign-in, linking, unlinking and re-authentication with one
// identity provider. The adapters hand credentials to CredentialHandler through their static events and
// learn the outcome from its events.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class Auth : public engine::Component {
public:
    // Re-authenticates the signed-in user with this provider.
    virtual void OnReauthenticateAccount() = 0;
    // Starts sign-in; the hint is an e-mail address the caller may know.
    virtual void OnAuthButtonPressed(std::string loginHint) = 0;
    virtual void OnLinkAccountButtonPressed() = 0;
    virtual void OnUnlinkProviderButtonPressed() = 0;
    // Signs out of the provider's own SDK.
    virtual void SignOut() = 0;
    // Logs in with the pending provider account's address and this password, then links the pending
    // credential.
    virtual void LoginAndLink(std::string password) = 0;
    // "Google", "Facebook", "Apple".
    virtual std::string GetAuthName() = 0;
    // The address of the provider account of the last attempt.
    virtual std::string GetCurrEmail() = 0;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::Auth, "VantorSDK.Scripts.Account.Auth")
