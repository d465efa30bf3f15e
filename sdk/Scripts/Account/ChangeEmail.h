#pragma once
// The e-mail change screen's re-authentication request (credential, provider name), which
// CredentialHandler carries out.
#include "engine/RunStatic.h"
#include "platform/backend/Credential.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace VantorSDK::Scripts::Account {

class ChangeEmail {
public:
    ChangeEmail() = delete;
    static inline engine::RunStatic<rt::Event<platform::backend::Credential, std::string>> OnPasswordReauth{
        engine::kPrepared, &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::ChangeEmail, "VantorSDK.Scripts.Account.ChangeEmail")
