/*
 * Drives the change-e-mail panel and the shared code screen against the development backend, from
 * the typed address to the closing alert. The first test lets the backend answer by itself, while
 * the tests of early endings and of leaving the code screen script its reply or failure under the
 * function's name. The work runs asynchronously, so a test waits for an alert or for the panel's
 * pending task before it looks at labels, the loading indicator or the code screen's controller.
 * The last test covers the re-authentication step, which needs no backend reply.
 */
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Account/AccountScreensTestSupport.h"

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
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/Verification/VerificationViewTemplate.h"

namespace VantorSDK::Scripts::Account {
namespace {

using platform::backend::FirebaseAnalytics;
using Json = nlohmann::ordered_json;

using ChangeEmailTest = testing::AccountScreensTest;

TEST_F(ChangeEmailTest, OnTheDevelopmentBackendBothCodesChangeTheAddressAndThePlayerSignsInAgain) {
    Open(true);
    Submit("jane.new@example.com");
    ASSERT_TRUE(CloseAlert("Verify Current Email"));
    EXPECT_EQ(code->Top->text(), "Verify Current Email");
    // The address in the body comes from the backend's reply, so this also shows that the first
    // code goes to the old address, not to the one just typed.
    EXPECT_EQ(code->Body->text(), "We sent a code to your email\n<color=#3788FF>jane@example.com</color>.");
    const std::string first = MailedCode("jane@example.com");
    TypeCode(first);
    ASSERT_TRUE(CloseAlert("Verify New Email"));
    // The same pass of the screen, cleared and retitled.
    EXPECT_EQ(code->Top->text(), "Verify New Email");
    // Digits left over from the first code would mix with the second one, so every box has to be
    // empty before the next TypeCode.
    for (const auto& box : code->CodeInputField) EXPECT_EQ(box->text(), "");
    const std::string second = MailedCode("jane.new@example.com");
    TypeCode(second);
    ASSERT_TRUE(CloseAlert("Email Setup Complete"));
    EXPECT_TRUE(panel->pending.IsCompleted());
    auto now = manager->GetAuth()->CurrentUser();
    ASSERT_NE(now, nullptr);
    // The user is fetched again after the new sign-in: the same id with a different address shows
    // that the account was kept and not replaced by a new one.
    EXPECT_EQ(now->UserId(), user->UserId());
    EXPECT_EQ(now->Email(), "jane.new@example.com");
    EXPECT_EQ(engine::PlayerPrefs::GetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, ""), "jane.new@example.com");
    EXPECT_FALSE(account->EmailSetupActive());
    EXPECT_EQ(code->Controller(), nullptr);
    // No code or sign-in token in a log line or an event.
    for (const std::string& secret : {first, second}) {
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        // Events carry values of several types. get_if yields null for a parameter that is not a
        // string, so only texts are searched for the codes.
        for (const auto& event : FirebaseAnalytics::Events())
            for (const auto& parameter : event.Parameters)
                if (auto* text = std::get_if<std::string>(&parameter.Value)) {
                    EXPECT_EQ(text->find(secret), std::string::npos) << *text;
                }
    }
    // The test never gets to see the token's value, so it looks for the field name that would
    // accompany it in a logged reply.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("authToken"), std::string::npos) << line;
}

TEST_F(ChangeEmailTest, TheFirstReplyEndsTheChangeInThePanelOrInTheStandardAlert) {
    Open();
    struct Case {
        const char* action;
        const char* panelError; // "": none
        const char* alert;      // "": none
    };
    // The first three actions leave a text in the panel and raise no alert. The last two do the
    // reverse: a wrong-code reply makes no sense before a code was typed, so it ends in the same
    // alert as an internal error.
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
        // The empty expectation matters too: in the fourth round the text that retriesExhausted
        // left in the third must be gone.
        EXPECT_EQ(panel->emailError->text(), c.panelError);
        EXPECT_EQ(AlertTitle(), c.alert);
        EXPECT_EQ(code->Controller(), nullptr);
        EXPECT_FALSE(panel->loading->activeSelf());
        // Without this the "Oops!" of codeWrongRetry would still be showing in the next round, and
        // internalError would pass without raising an alert of its own.
        if (auto alert = Alert()) alert->Dismiss();
        fx.Frame();
    }
    // A malformed address asks nothing of the backend.
    backend->ClearCalls();
    panel->emailField->SetText("not an address");
    panel->OnSubmitEmailButtonPressed();
    EXPECT_EQ(panel->emailError->text(), "Invalid Email");
    // The rounds above did call the function, so this check holds only because the recorded calls
    // were cleared first. The text is the same one the backend's invalidEmail leads to, but here
    // the panel finds the error alone.
    EXPECT_TRUE(backend->CallsTo(ChangeEmail::kCHANGE_EMAIL_FUNC).empty());
}

TEST_F(ChangeEmailTest, BackOnTheCodeScreenCancelsQuietlyAndAFailedCheckKeepsTheScreenOpen) {
    Open();
    backend->SetReply(ChangeEmail::kCHANGE_EMAIL_FUNC, {{"action", "vantorEmailChangeVerification"}, {"verifyEmail", "jane@example.com"}});
    Submit("jane.new@example.com");
    ASSERT_TRUE(CloseAlert("Verify Current Email"));
    // The check's request fails: the busy indicator goes and the player may type again.
    backend->SetFailure(ChangeEmail::kCHANGE_EMAIL_FUNC, platform::backend::FunctionsErrorCode::Unavailable, "UNAVAILABLE");
    // Any six digits will do, because the request itself fails before a code could be judged.
    TypeCode("123456");
    ASSERT_TRUE(RunUntil([&] { return AlertTitle() == "Oops!"; }));
    EXPECT_FALSE(code->Loading->activeSelf());
    // The controller is still attached, so the pass goes on and the back button below has
    // something to cancel.
    EXPECT_NE(code->Controller(), nullptr);
    Alert()->Dismiss();
    fx.Frame();

    code->OnBackButtonPressed();
    ASSERT_TRUE(Settle(panel->pending));
    fx.Frame();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "[WARNING]: ChangeEmail: user cancelled email change"));
    EXPECT_EQ(AlertTitle(), "");
    // Leaving the code screen returns to the unfinished setup, whereas the completed change in the
    // first test ends with it inactive.
    EXPECT_TRUE(account->EmailSetupActive());
    EXPECT_EQ(code->Controller(), nullptr);
}

TEST_F(ChangeEmailTest, TheReauthenticationPasswordNeedsSixCharacters) {
    Open();
    std::vector<std::string> raised;
    ChangeEmail::OnPasswordReauth += rt::Delegate<platform::backend::Credential, std::string>(
        [&](platform::backend::Credential, std::string provider) { raised.push_back(provider); }, "test");
    // The cases sit on the boundary: no characters gives the "required" text, five are one too
    // few, and six are accepted.
    const std::pair<const char*, const char*> cases[] = {{"", "Password is required"}, {"12345", "Minimum length of 6 characters"}, {"123456", ""}};
    for (const auto& [password, error] : cases) {
        SCOPED_TRACE(password);
        raised.clear();
        panel->passwordField->SetText(password);
        panel->ReauthPassword();
        EXPECT_EQ(panel->passwordError->text(), error);
        // Only an accepted password may raise the event, once and with "Email" as the provider
        // name; a rejected one must leave the list empty.
        EXPECT_EQ(raised, std::string(error).empty() ? std::vector<std::string>{"Email"} : std::vector<std::string>{});
    }
    // The service's requires-recent-login error opens the step first, and retries after a re-authentication.
    CredentialHandler::OnAuthError1->Raise(platform::backend::AuthError::RequiresRecentLogin);
    // The error was raised directly on the event, so the panel's reaction is tested without a
    // failing request.
    EXPECT_EQ(panel->anim->GetInteger(ChangeEmail::kStep), 1);
    EXPECT_TRUE(panel->passwordProviderButton->gameObject()->activeSelf());
    EXPECT_FALSE(panel->googleProviderButton->gameObject()->activeSelf());
}

} // namespace
} // namespace VantorSDK::Scripts::Account
