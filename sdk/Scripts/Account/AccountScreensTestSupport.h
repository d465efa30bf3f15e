#pragma once
// Test support for the account screens on a backend: the account view and the code screen from their
// templates, the credential handler, a signed-in player, and helpers that type codes and close alerts.
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"
#include "sdk/Scripts/Data/UserDataManager.h"

namespace VantorSDK::Scripts::Account::testing {

// The account view and the code screen from their templates, with the credential handler; the backend is
// the scripted one unless a test installs the development backend first.
class AccountScreensTest : public FirebaseScripts::backendtest::BackendTestFixture {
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

} // namespace VantorSDK::Scripts::Account::testing
