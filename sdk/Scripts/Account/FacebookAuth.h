#pragma once
// The Facebook adapter's static events, which CredentialHandler and the sign-in screens listen to. The
// adapter itself (over the social-network login SDK) raises them.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/AuthAdapterEvents.h"

namespace VantorSDK::Scripts::Account {

class FacebookAuth : public AuthAdapterEvents<FacebookAuth> {
public:
    FacebookAuth() = delete;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::FacebookAuth, "VantorSDK.Scripts.Account.FacebookAuth")
