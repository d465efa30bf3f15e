#pragma once
// The sign-in view's static events: sign-up and log-in requests (e-mail, password) that CredentialHandler
// carries out, and the completion event the dashboard hears.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class AuthHandler {
public:
    using AuthEvents0 = rt::Event<>;
    using AuthEvents1 = rt::Event<std::string>;
    using AuthEvents2 = rt::Event<std::string, std::string>;

    AuthHandler() = delete;
    static inline engine::RunStatic<AuthEvents2> OnSignUp{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnLogin{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnLoginAndLink{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents1> OnAuthComplete{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents0> OnProviderAuth{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents0> OnProviderLink{engine::kPrepared, &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AuthHandler, "VantorSDK.Scripts.Account.AuthHandler")
