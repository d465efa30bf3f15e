#pragma once
// The Google adapter's static events, which CredentialHandler and the sign-in screens listen to. The
// adapter itself (over the Google sign-in plugin) raises them.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/AuthAdapterEvents.h"

namespace VantorSDK::Scripts::Account {

class GoogleAuth : public AuthAdapterEvents<GoogleAuth> {
public:
    GoogleAuth() = delete;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::GoogleAuth, "VantorSDK.Scripts.Account.GoogleAuth")
