#pragma once
// The Apple adapter's static events, which CredentialHandler and the sign-in screens listen to. The
// adapter itself (over the Sign in with Apple plugin or the web page) raises them.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/AuthAdapterEvents.h"

namespace VantorSDK::Scripts::Account {

class AppleAuth : public AuthAdapterEvents<AppleAuth> {
public:
    AppleAuth() = delete;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AppleAuth, "VantorSDK.Scripts.Account.AppleAuth")
