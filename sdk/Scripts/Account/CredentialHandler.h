#pragma once
// The owner of sign-in against the authentication service, as far as it is built: its completion event
// (the signed-in uid).
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class CredentialHandler {
public:
    CredentialHandler() = delete;
    static inline engine::RunStatic<rt::Event<std::string>> OnAuthComplete{engine::kPrepared, &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::CredentialHandler, "VantorSDK.Scripts.Account.CredentialHandler")
