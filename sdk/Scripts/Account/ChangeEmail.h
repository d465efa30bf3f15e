#pragma once
// The change-e-mail panel of the account screen. The change is the backend's: "vantorsdk-changeVantorEmail"
// mails a code to the current address, then one to the new address, and finally confirms the change with a
// custom sign-in token for the account under its new address. The codes are typed into the shared code
// screen through ChangeEmailVerification; after the confirmation the panel signs out and in again with the
// token, refreshes the reward configuration and tells the player. The panel also hosts the
// re-authentication step (a provider or the password) that the credential handler's requires-recent-login
// error leads to. Main thread only.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/backend/Credential.h"
#include "platform/backend/FirebaseException.h"
#include "runtime/BoundTask.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/FirebaseScripts/ServerResponse.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Animator;
class Button;
class GameObject;
class InputField;
class TextLabel;
} // namespace engine
namespace platform::backend {
class FirebaseAuth;
}
namespace platform::navigation {
class View;
}
namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::Account {

class Auth;

class ChangeEmail : public engine::Component {
public:
    enum class ChangeEmailResponseCode : std::int32_t {
        NewEmailVerification = 0,
        CurrentEmailVerification = 1,
        WrongCodeRetry = 2,
        RetriesExhausted = 3,
        InvalidEmail = 4,
        Unavailable = 5,
        InternalError = 6,
        EmailChangedSuccessfully = 7,
        EmailAlreadyTaken = 8,
    };
    struct ChangeEmailResult {
        std::string VerifyEmail; // the address the latest code went to
        std::string AuthToken;   // the custom sign-in token after a confirmed change
    };
    // The typed reply of "vantorsdk-changeVantorEmail": the code from "action", by name or server text.
    class ServerResponse : public Data::Model::ServerResponse<ChangeEmailResult, ChangeEmailResponseCode> {
    public:
        ServerResponse();
        bool Success() const override;

    protected:
        std::string ResultCodeKeyName() const override { return "action"; }
        ChangeEmailResult ParseResultFrom(const Json& data) const override;
    };
    using Response = std::shared_ptr<Data::Model::IServerResponse<ChangeEmailResult, ChangeEmailResponseCode>>;

    static constexpr const char* kCHANGE_EMAIL_FUNC = "vantorsdk-changeVantorEmail";
    static constexpr int kPASSWORD_MIN_LENGTH = 6;
    static constexpr const char* PasswordInvalidText = "Minimum length of 6 characters";
    static constexpr const char* kStep = "Step";
    static constexpr const char* AccountOverviewInstantTrigger = "To Account Details";

    // (credential, provider name): CredentialHandler re-authenticates the current user with it.
    static inline engine::RunStatic<rt::Event<platform::backend::Credential, std::string>> OnPasswordReauth{
        engine::kPrepared, &General::WithEmptyHandler};

    // Editor fields.
    engine::Ref<platform::navigation::View> accountSettingsView;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::GameObject> changeEmailContainer;
    engine::Ref<engine::TextLabel> emailError, providerError, passwordError;
    engine::Ref<engine::InputField> emailField, passwordField;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::Button> emailSubmitButton, passwordSubmitButton, googleProviderButton, facebookProviderButton,
        appleProviderButton, passwordProviderButton;
    engine::Ref<engine::Animator> anim;

    // The last change started (tests wait on it).
    rt::Task<void> pending;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // Shows the back button only when the panel may be left.
    void ToggleCancellable(bool cancellable);
    // --- bound in the editor ---
    void OnSubmitEmailButtonPressed();
    void ChangeEmailAddressAsync();
    void OnReauthButtonPressed(Auth* provider);
    void ReauthPassword();
    void BackToAccountSettings();
    void ToDashboardScreen();

    // --- the steps ---
    rt::BoundTask<void> ChangeEmailAddress();
    // Follows the backend's replies from the first (none: asks for it) to the end of the change; ends
    // cancelled when the player leaves a code screen.
    rt::BoundTask<void> HandleChangeEmailResponseAsync(std::string desiredEmail, Response lastServerResponse);
    void ToStep(int step);
    void ToggleUIInteractive(bool interactive);
    void ToggleLoading(bool active);
    void ClearErrors();
    void OnCancel();
    void DisplayError(const std::string& message);
    bool IsValidEmail(const std::string& email);
    bool IsValidPassword(const std::string& password);
    void GetCredential();
    void HandleFirebaseErrorCode(platform::backend::AuthError errorCode);
    void ReauthComplete();
    void SetupComplete();
    engine::Routine TryAgain();

private:
    void PlayClick();
    void Subscribe(bool on);
    engine::Routine WaitForAuth();
    rt::BoundTask<void> SignInAgain(std::string desiredEmail, std::string token);

    std::shared_ptr<platform::backend::FirebaseAuth> _auth;
    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    bool _reauth = false;
};

} // namespace VantorSDK::Scripts::Account

RT_ENUM_NAMES(VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode,
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::NewEmailVerification, "NewEmailVerification"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::CurrentEmailVerification, "CurrentEmailVerification"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::WrongCodeRetry, "WrongCodeRetry"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::RetriesExhausted, "RetriesExhausted"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::InvalidEmail, "InvalidEmail"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::Unavailable, "Unavailable"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::InternalError, "InternalError"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::EmailChangedSuccessfully, "EmailChangedSuccessfully"},
              {VantorSDK::Scripts::Account::ChangeEmail::ChangeEmailResponseCode::EmailAlreadyTaken, "EmailAlreadyTaken"})
RT_TYPE_NAME(VantorSDK::Scripts::Account::ChangeEmail, "VantorSDK.Scripts.Account.ChangeEmail")
