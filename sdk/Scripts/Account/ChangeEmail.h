#pragma once
// The change-e-mail panel of the account screen. Its re-authentication request (credential, provider
// name) is carried out by CredentialHandler.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "platform/backend/Credential.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <string>

namespace engine {
class GameObject;
}

namespace VantorSDK::Scripts::Account {

class ChangeEmail : public engine::Component {
public:
    static inline engine::RunStatic<rt::Event<platform::backend::Credential, std::string>> OnPasswordReauth{
        engine::kPrepared, &General::WithEmptyHandler};

    // Editor fields.
    engine::Ref<engine::GameObject> backButton;

    // Shows the back button only when the panel may be left.
    void ToggleCancellable(bool cancellable);
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::ChangeEmail, "VantorSDK.Scripts.Account.ChangeEmail")
