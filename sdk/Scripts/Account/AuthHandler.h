#pragma once
// The sign-in view of the SDK's main screen, in three animated steps (the animator's integer "Step"):
// 0 the provider buttons, 1 the e-mail address, 2 the password (sign-up or log-in). It owns the
// e-mail/password road, the live password rules, the continue-as shortcut for the last account used on
// the device, the back button and the linking mode that joins a provider to an existing e-mail account.
// It signs nobody in itself: sign-up and log-in are raised as events CredentialHandler carries out,
// provider sign-in goes to the adapters through Auth, and the outcomes come back as CredentialHandler's
// events. It also keeps a player from guessing passwords on the device (the attempt limiter, in stored
// preferences, with limits from remote configuration) and turns the service's failures into its error
// lines and alerts. Main thread only.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/backend/FirebaseException.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TaskCombinators.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/General/AuthCompleteEvents.h"
#include "sdk/Scripts/General/EmptyHandler.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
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

namespace VantorSDK::Scripts {
namespace FirebaseScripts {
class FirebaseManager;
}
namespace UI {
class UIController;
}
} // namespace VantorSDK::Scripts

namespace VantorSDK::Scripts::Account {

class AuthHandler : public engine::Component, public AuthCompleteEvents<AuthHandler> {
public:
    using AuthError = platform::backend::AuthError;
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::TextLabel>;
    using AuthEvents0 = rt::Event<>;
    using AuthEvents1 = rt::Event<std::string>;
    using AuthEvents2 = rt::Event<std::string, std::string>;

    static constexpr int PasswordMinLength = 8;
    static constexpr const char* RequiredError = "{0} is required";
    static constexpr const char* EmailInvalidError = "Invalid Email";
    static constexpr const char* EmailInUseError = "This email is being used. Please sign in instead.";
    static constexpr const char* TooManyRequestsError = "Too many requests sent. Please check back again later!";
    static constexpr const char* WrongPasswordError = "Wrong Password.";
    static constexpr const char* UserNotFoundError = "Invalid Email.";
    static constexpr const char* UserDisabledError = "The account associated with this email is closed.";
    static constexpr const char* EnterPasswordPrompt =
        "Enter your password for your Vantor account\nunder <color=#0787FF>{0}</color>.";
    static constexpr const char* CreatePasswordPrompt =
        "Create a password for your new Vantor Account\nunder <color=#0787FF>{0}</color>.";

    // Sign-up (e-mail, password) with a valid password, and log-in outside linking mode: CredentialHandler
    // carries them out. The others are never raised here.
    static inline engine::RunStatic<AuthEvents2> OnSignUp{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnLogin{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents2> OnLoginAndLink{engine::kPrepared, &General::WithEmptyHandler};
    // OnAuthComplete is AuthCompleteEvents'.
    static inline engine::RunStatic<AuthEvents0> OnProviderAuth{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents0> OnProviderLink{engine::kPrepared, &General::WithEmptyHandler};

    // --- the layout (set by the view's template) ---
    engine::Ref<engine::Animator> anim;
    engine::Ref<engine::Button> backButton;
    GameObjectRef Loading;
    TextRef Subject;
    GameObjectRef facebookIconContinue;
    GameObjectRef googleIconContinue;
    GameObjectRef emailIconContinue;
    GameObjectRef appleIconContinue; // may be absent
    GameObjectRef DropDownButton;
    GameObjectRef EmailButton;
    GameObjectRef continuePopup;
    TextRef continueAsText;
    engine::Ref<engine::Button> continueButton;
    TextRef emailContainerTitle;
    TextRef emailContainerBody;
    GameObjectRef emailContinueButton;
    GameObjectRef notNowButton;
    TextRef emailError;
    engine::Ref<engine::InputField> emailField;
    engine::Ref<engine::InputField> passwordField;
    GameObjectRef signUpButton;
    GameObjectRef loginButton;
    GameObjectRef passwordResetButton;
    GameObjectRef requirements;
    TextRef numCharacters;
    TextRef numUppercase;
    TextRef numLowercase;
    TextRef numDigits;
    TextRef numSymbols;
    TextRef passwordError;
    TextRef passwordPrompt;
    engine::Color conditionFulfilled{0.0f, 0.8f, 0.4f, 1.0f};
    engine::Color conditionUnfulfilled{0.6f, 0.6f, 0.6f, 1.0f};
    engine::Ref<Auth> aAuth; // the Apple adapter

    // --- state ---
    bool skipEmail = false;
    engine::Ref<Auth> currAuth;
    engine::Ref<UI::UIController> UI;
    int maxAttempts = 5;
    float waitTimeMinutes = 1.0f;
    int backButtonAttempts = 0;
    std::shared_ptr<platform::backend::FirebaseAuth> auth;
    engine::Ref<FirebaseScripts::FirebaseManager> firebaseManager;
    engine::Ref<Auth> fAuth;
    engine::Ref<Auth> gAuth;

    bool IsLinkingProvider() const { return isLinking; }
    void SetIsLinkingProvider(bool linking);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- bound to the layout's controls ---
    void OnAuthButtonPressed(Auth* provider);
    void OnAuthButtonPressed_WithLoginHint(Auth* provider, std::string loginHint);
    void OnEmailAuthButtonPressed();
    void OnSubmitEmailButtonPressed();
    void OnSignUpButtonPressed();
    void OnLoginButtonPressed();
    void OnResetPasswordButtonPressed();
    void OnValueChanged();
    void SetInactive(engine::GameObject* object);
    void CancelPreviousAuth(engine::GameObject* object);
    // Prepares and shows the continue-as popup (bound in the layout).
    void CheckLastLogin();
    void ToDashboard();
    static void ClearLastEmailUsed();
    std::string GetCurrentStateName() const;
    // True when the address has any sign-in method; a failed lookup fails the task.
    rt::Task<bool> HasProviders(std::string email);

    // --- steps and checks ---
    void ToStep(int stepNum);
    void BackButtonToStep(int step, std::function<void()> callback);
    void ToggleSignUp(bool active, std::string email);
    void ToggleLoading(bool on);
    void SetDropDownButtonActive(bool active);
    void ResetErrors();
    void ResetFields();
    void ListenToEvents(bool active);
    void CheckProviders(std::string email);
    void IsValidEmail(const std::string& email);
    // Recolours the five rule labels; submitting, an unmet rule logs and alerts (false).
    bool IsValidPassword(const std::string& password, bool submitting);
    void HandleAccountExistsWithDifferentCredentials();
    // The end of a provider attempt without a sign-in: loading hidden, listening stopped.
    void ProviderAuthError();

    // --- the attempt limiter ---
    void SetConfigs();
    bool CanSubmitPassword();
    void PostPasswordSubmit();
    bool PastTimeLimit();
    static void IncrementUserAuthAttempts();
    static void SetUserCanAuth(bool canAuth);
    static bool GetUserCanAuth();
    static void SaveLastAuthAttempt();
    // The stored time of the last counted wrong password; 1970-01-01 when none is stored, none when the
    // stored text is no number (it then counts as past the wait, and the next counted attempt rewrites it).
    static std::optional<std::chrono::system_clock::time_point> GetLastAuthAttempt();

    // --- errors ---
    template <class T>
    bool HandleTaskCompletion(const rt::Settled<T>& outcome) {
        return HandleOutcome(outcome.Succeeded(), outcome.IsCanceled(), outcome.Failure());
    }
    void HandleFirebaseErrorCode(AuthError code);
    void DisplayError(engine::TextLabel* text, const std::string& message);

    // The interface click sound.
    static void PlayClick();
    // The last lookup or request the view started (tests wait on it).
    rt::Task<void> pending;

private:
    engine::Routine StartRoutine();
    engine::Routine ReturnToDashboardAfterDelay();
    void UserSignedIn();
    void ProviderAuthComplete(std::string uid);
    void LinkComplete(std::string provider);
    void OnAuthError0_WhileLinking();
    void OnAuthError1_WhileLinking(AuthError code);
    void OnAuthComplete_WhileLinking(std::string uid);
    void OnLinkComplete_WhileLinking(std::string provider);
    void OnCancel_WhileLinking();
    void SubscribeLinking(bool on);
    bool HandleOutcome(bool succeeded, bool canceled, const std::exception_ptr& failure);
    void ShowDismissAlert(const std::string& title, const std::string& message, const std::string& button,
                          bool toDashboard);
    engine::Routine SetConfigsRoutine();

    bool isLinking = false;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AuthHandler, "VantorSDK.Scripts.Account.AuthHandler")
