#include "sdk/Scripts/Account/ChangeEmail.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Account/AccountTestSupport.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/Account/ChangeEmailVerification.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Popups/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"

namespace VantorSDK::Scripts::Account {
namespace {

using platform::backend::FirebaseAnalytics;
using Json = nlohmann::ordered_json;

// The account view and the code screen from their templates, with the credential handler; the backend is
// the scripted one unless a test installs the development backend first.
class ChangeEmailTest : public FirebaseScripts::backendtest::BackendTestFixture {
public:
    void Open(bool development = false) {
        if (development) {
            platform::backend::DevelopmentBackend::Options options;
            options.SigningKey = kSigningKey;
            developmentBackend = std::make_shared<platform::backend::DevelopmentBackend>(options);
            platform::backend::FirebaseApp::Create(developmentBackend);
        }
        Boot(!development);
        manager = FirebaseScripts::FirebaseManager::Instance();
        Data::UserDataManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
        user = SignIn(manager, "jane@example.com");
        ASSERT_NE(user, nullptr);
        engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        ui = engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        ui->Account = engine::GameObject::CreateUI("Account View", canvas->transform())->AddComponent<platform::navigation::View>();
        ui->Verification = engine::GameObject::CreateUI("Verification View", canvas->transform())->AddComponent<platform::navigation::View>();
        ui->Verification->showOnMessage = "verification";
        code = Verification::BuildVerificationView(ui->Verification->transform());
        engine::GameObject::Create("Credential Handler")->AddComponent<CredentialHandler>();
        account = BuildAccountView(ui->Account->transform());
        panel = account->changeEmailScript.Get();
        Dashboard::DashboardManager::OnUIConfigured->Raise();
        ASSERT_TRUE(RunUntil([&] { return CredentialHandler::Instance()->auth && account->pending.IsCompleted(); }));
        account->ToggleEmailSetup(true, true);
        fx.Frames(2);
    }

    // Types the address, confirms it and runs until the first reply has been handled.
    void Submit(const std::string& address) {
        panel->emailField->SetText(address);
        panel->OnSubmitEmailButtonPressed();
        ASSERT_EQ(AlertTitle(), "Confirm your Email");
        Alert()->PositiveButton->Handler();
        Alert()->Dismiss();
        fx.Frame();
    }
    void TypeCode(const std::string& digits) {
        for (char digit : digits) {
            code->FakeInputField->Type(std::string(1, digit));
            fx.Frame();
        }
    }
    std::shared_ptr<Popups::Alert> Alert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    std::string AlertTitle() {
        auto alert = Alert();
        return alert ? alert->Title : std::string();
    }
    // Runs until an alert of that title shows, and closes it.
    bool CloseAlert(const std::string& title) {
        if (!RunUntil([&] { return AlertTitle() == title; })) return false;
        Alert()->Dismiss();
        fx.Frame();
        return true;
    }
    std::string MailedCode(const std::string& address) {
        auto mail = developmentBackend->Mailbox().Latest(address);
        return mail && mail->Code ? *mail->Code : std::string();
    }

    std::shared_ptr<platform::backend::DevelopmentBackend> developmentBackend;
    FirebaseScripts::FirebaseManager* manager = nullptr;
    std::shared_ptr<platform::backend::FirebaseUser> user;
    UI::UIController* ui = nullptr;
    Verification::VerificationHandler* code = nullptr;
    AccountSettings* account = nullptr;
    ChangeEmail* panel = nullptr;
};

TEST_F(ChangeEmailTest, OnTheDevelopmentBackendBothCodesChangeTheAddressAndThePlayerSignsInAgain) {
    Open(true);
    Submit("jane.new@example.com");
    ASSERT_TRUE(CloseAlert("Verify Current Email"));
    EXPECT_EQ(code->Top->text(), "Verify Current Email");
    EXPECT_EQ(code->Body->text(), "We sent a code to your email\n<color=#3788FF>jane@example.com</color>.");
    const std::string first = MailedCode("jane@example.com");
    TypeCode(first);
    ASSERT_TRUE(CloseAlert("Verify New Email"));
    // The same pass of the screen, cleared and retitled.
    EXPECT_EQ(code->Top->text(), "Verify New Email");
    for (const auto& box : code->CodeInputField) EXPECT_EQ(box->text(), "");
    const std::string second = MailedCode("jane.new@example.com");
    TypeCode(second);
    ASSERT_TRUE(CloseAlert("Email Setup Complete"));
    EXPECT_TRUE(panel->pending.IsCompleted());
    auto now = manager->GetAuth()->CurrentUser();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->UserId(), user->UserId());
    EXPECT_EQ(now->Email(), "jane.new@example.com");
    EXPECT_EQ(engine::PlayerPrefs::GetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, ""), "jane.new@example.com");
    EXPECT_FALSE(account->EmailSetupActive());
    EXPECT_EQ(code->Controller(), nullptr);
    // No code or sign-in token in a log line or an event.
    for (const std::string& secret : {first, second}) {
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& event : FirebaseAnalytics::Events())
            for (const auto& parameter : event.Parameters)
                if (auto* text = std::get_if<std::string>(&parameter.Value)) {
                    EXPECT_EQ(text->find(secret), std::string::npos) << *text;
                }
    }
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("authToken"), std::string::npos) << line;
}

TEST_F(ChangeEmailTest, TheFirstReplyEndsTheChangeInThePanelOrInTheStandardAlert) {
    Open();
    struct Case {
        const char* action;
        const char* panelError; // "": none
        const char* alert;      // "": none
    };
    const Case cases[] = {
        {"invalidEmail", "Invalid Email", ""},
        {"emailAlreadyTaken", "That email is already being used by a different account.", ""},
        {"retriesExhausted", "Too many requests sent. Please check back again later!", ""},
        {"codeWrongRetry", "", "Oops!"},
        {"internalError", "", "Oops!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        backend->SetReply(ChangeEmail::kCHANGE_EMAIL_FUNC, {{"action", c.action}, {"verifyEmail", "jane@example.com"}});
        Submit("jane.new@example.com");
        ASSERT_TRUE(Settle(panel->pending));
        fx.Frame();
        EXPECT_EQ(panel->emailError->text(), c.panelError);
        EXPECT_EQ(AlertTitle(), c.alert);
        EXPECT_EQ(code->Controller(), nullptr);
        EXPECT_FALSE(panel->loading->activeSelf());
        if (auto alert = Alert()) alert->Dismiss();
        fx.Frame();
    }
    // A malformed address asks nothing of the backend.
    backend->ClearCalls();
    panel->emailField->SetText("not an address");
    panel->OnSubmitEmailButtonPressed();
    EXPECT_EQ(panel->emailError->text(), "Invalid Email");
    EXPECT_TRUE(backend->CallsTo(ChangeEmail::kCHANGE_EMAIL_FUNC).empty());
}

TEST_F(ChangeEmailTest, BackOnTheCodeScreenCancelsQuietlyAndAFailedCheckKeepsTheScreenOpen) {
    Open();
    backend->SetReply(ChangeEmail::kCHANGE_EMAIL_FUNC, {{"action", "vantorEmailChangeVerification"}, {"verifyEmail", "jane@example.com"}});
    Submit("jane.new@example.com");
    ASSERT_TRUE(CloseAlert("Verify Current Email"));
    // The check's request fails: the busy indicator goes and the player may type again.
    backend->SetFailure(ChangeEmail::kCHANGE_EMAIL_FUNC, platform::backend::FunctionsErrorCode::Unavailable, "UNAVAILABLE");
    TypeCode("123456");
    ASSERT_TRUE(RunUntil([&] { return AlertTitle() == "Oops!"; }));
    EXPECT_FALSE(code->Loading->activeSelf());
    EXPECT_NE(code->Controller(), nullptr);
    Alert()->Dismiss();
    fx.Frame();

    code->OnBackButtonPressed();
    ASSERT_TRUE(Settle(panel->pending));
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "[WARNING]: ChangeEmail: user cancelled email change"));
    EXPECT_EQ(AlertTitle(), "");
    EXPECT_TRUE(account->EmailSetupActive());
    EXPECT_EQ(code->Controller(), nullptr);
}

TEST_F(ChangeEmailTest, TheReauthenticationPasswordNeedsSixCharacters) {
    Open();
    std::vector<std::string> raised;
    ChangeEmail::OnPasswordReauth += rt::Delegate<platform::backend::Credential, std::string>(
        [&](platform::backend::Credential, std::string provider) { raised.push_back(provider); }, "test");
    const std::pair<const char*, const char*> cases[] = {{"", "Password is required"}, {"12345", "Minimum length of 6 characters"}, {"123456", ""}};
    for (const auto& [password, error] : cases) {
        SCOPED_TRACE(password);
        raised.clear();
        panel->passwordField->SetText(password);
        panel->ReauthPassword();
        EXPECT_EQ(panel->passwordError->text(), error);
        EXPECT_EQ(raised, std::string(error).empty() ? std::vector<std::string>{"Email"} : std::vector<std::string>{});
    }
    // The service's requires-recent-login error opens the step first, and retries after a re-authentication.
    CredentialHandler::OnAuthError1->Raise(platform::backend::AuthError::RequiresRecentLogin);
    EXPECT_EQ(panel->anim->GetInteger(ChangeEmail::kStep), 1);
    EXPECT_TRUE(panel->passwordProviderButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->googleProviderButton->gameObject()->activeSelf());
}

} // namespace
} // namespace VantorSDK::Scripts::Account
