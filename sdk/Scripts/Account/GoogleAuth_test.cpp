/*
 * Tests the Google adapter against a scripted sign-in plugin and backend, from the button to the
 * events and on to the plugin's sign-out. A test scripts the picker's answer, presses a button and
 * waits for the adapter's pending task; the frames after it let the credential handler do its
 * part. Results are read from the event lines, where the adapter's own start with "Google.", from
 * the count of plugin calls and from the log.
 */
#include "sdk/Scripts/Account/GoogleAuth.h"

#include "runtime/Threading.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/ProviderAdapterTestSupport.h"

namespace VantorSDK::Scripts::Account {
namespace {

using platform::backend::AuthError;
using SharedSDK::Scripts::Build::EnvironmentType;

class GoogleAuthTest : public testing::ProviderAdapterTest {
protected:
    void SetUp() override {
        ProviderAdapterTest::SetUp();
        adapter = engine::GameObject::Create("Google Auth")->AddComponent<GoogleAuth>();
        handler->GoogleAuth = engine::Ref<Auth>(adapter);
        // The configuration is built by a coroutine that waits for the Firebase manager, so set-up
        // runs frames until it is there; otherwise the first press would build its own.
        ASSERT_TRUE(RunUntil([&] { return adapter->_configuration.has_value(); }));
    }
    void Press(void (GoogleAuth::*button)()) {
        (adapter->*button)();
        // The task ends once the adapter has handled the answer; three more frames leave room for
        // what the handler does with the event.
        ASSERT_TRUE(Settle(adapter->pending));
        fx.Frames(3);
    }
    void PressSignIn() {
        adapter->OnAuthButtonPressed("hint@example.com");
        ASSERT_TRUE(Settle(adapter->pending));
        fx.Frames(3);
    }
    void RunHandler() { ASSERT_TRUE(RunUntil([&] { return !events.empty() && events.back().rfind("Google.", 0) != 0; })); }

    GoogleAuth* adapter = nullptr;
};

TEST_F(GoogleAuthTest, APickerThatEndsWithoutAnAccountRaisesOnCancelOnceAndNoCredentialEvent) {
    struct Case {
        const char* name;
        std::function<void(platform::signin::ScriptedGoogleSignIn&)> script;
        const char* line; // the error line it leaves; null: a warning only
    };
    const Case cases[] = {
        {"cancelled", [](auto& g) { g.AnswerCancel(); }, nullptr},
        {"failed", [](auto& g) { g.AnswerFailure(12501, "picker closed"); }, "GoogleAuth: Exception (12501), message: picker closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // A line left by the case before could otherwise satisfy this one.
        fx.ClearLines();
        c.script(*google);
        PressSignIn();
        EXPECT_EQ(events, std::vector<std::string>{"Google.OnCancel"});
        if (c.line) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Error, c.line));
        } else {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "GoogleAuth: Task was canceled"));
        }
    }
    // One picker for each of the two cases: a failure starts no second try.
    EXPECT_EQ(google->CountOf("SignIn"), 2u);
}

TEST_F(GoogleAuthTest, EachButtonRaisesItsEventWithTheProviderNameAndUnlinkTheProviderId) {
    struct Case {
        const char* name;
        std::function<void(GoogleAuth&)> press;
        std::vector<std::string> expected;
    };
    const std::string email = account.Email;
    // The order counts: "log in and link" opens no picker and takes its credential and address
    // from the sign-ins before it.
    const Case cases[] = {
        {"sign-in (the hint changes nothing)", [](GoogleAuth& a) { a.OnAuthButtonPressed("other@example.com"); },
         {"Google.OnAuth(Google+, " + email + ")"}},
        {"link", [](GoogleAuth& a) { a.OnLinkAccountButtonPressed(); }, {"Google.OnLink(Google+)"}},
        {"re-authentication", [](GoogleAuth& a) { a.OnReauthenticateAccount(); }, {"Google.OnReauth(Google+)"}},
        {"log in and link", [](GoogleAuth& a) { a.LoginAndLink("pw"); }, {"Google.OnLoginAndLink(Google+, " + email + ")"}},
        {"unlink", [](GoogleAuth& a) { a.OnUnlinkProviderButtonPressed(); }, {"Google.OnUnlink(google.com)"}},
    };
    // The credential handler carries none of them out here: only the adapter's events are compared.
    engine::Object::DestroyImmediate(handler->gameObject());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        c.press(*adapter);
        // Logging in and linking, and unlinking, start no task. pending is emptied after each
        // case, so the condition is false for them.
        if (adapter->pending) { ASSERT_TRUE(Settle(adapter->pending)); }
        std::vector<std::string> adapterEvents;
        for (const auto& e : events)
            if (e.rfind("Google.", 0) == 0) adapterEvents.push_back(e);
        EXPECT_EQ(adapterEvents, c.expected);
        adapter->pending = {};
    }
    EXPECT_EQ(adapter->GetAuthName(), "Google");
    // Still the address after the unlink case: signing out of the plugin does not clear it.
    EXPECT_EQ(adapter->GetCurrEmail(), email);
    // The picker was handed the configuration with an id token and no game sign-in.
    auto configuration = google->Configuration();
    ASSERT_TRUE(configuration);
    EXPECT_TRUE(configuration->RequestIdToken);
    EXPECT_TRUE(configuration->RequestEmail);
    EXPECT_FALSE(configuration->UseGameSignIn);
    EXPECT_EQ(configuration->WebClientId, GoogleAuth::WebClientIDFor(EnvironmentType::PROD));
}

TEST_F(GoogleAuthTest, ALinkEndingInCode10ShowsTheHandlersAlertAndSignsThePluginOut) {
    SignInAs(NewAccount("player@example.com"));
    // Set after SignInAs, so that the link and not the player's sign-in meets the failure.
    backend->FailNextAuth(AuthError::CredentialAlreadyInUse);
    Press(&GoogleAuth::OnLinkAccountButtonPressed);
    ASSERT_TRUE(RunUntil([&] { return ShownAlert() != nullptr; }));
    EXPECT_EQ(AlertLine(), "Account Already Linked! / This Google account is already linked to a different Vantor account.");
    EXPECT_EQ(events, (std::vector<std::string>{"Google.OnLink(Google+)", "OnAuthError0"}));
    // The test itself never signs out; the one call comes from the callback that the attempt runs
    // on an error.
    EXPECT_EQ(google->CountOf("SignOut"), 1u);
}

TEST_F(GoogleAuthTest, AnAttemptsSubscriptionsEndWithItSoALaterErrorSignsOutOnce) {
    // Two links that succeed: two players each link a Google account of their own.
    SignInAs(NewAccount("first@example.com"));
    Press(&GoogleAuth::OnLinkAccountButtonPressed);
    ASSERT_TRUE(RunUntil([&] { return Count("OnLinkComplete(Google)") == 1; }));
    SignInAs(NewAccount("second@example.com"));
    // The first Google account already belongs to the first player, so the second needs one with
    // another subject and address.
    google->AnswerAccount(GoogleUser({"google-sub-2", "gee2@example.com", "Gee Two", minter}));
    Press(&GoogleAuth::OnLinkAccountButtonPressed);
    ASSERT_TRUE(RunUntil([&] { return Count("OnLinkComplete(Google)") == 2; }));
    // A link that succeeds leaves the plugin signed in.
    EXPECT_EQ(google->CountOf("SignOut"), 0u);
    // Then an attempt that ends in an error.
    backend->FailNextAuth(AuthError::TooManyRequests);
    Press(&GoogleAuth::OnLinkAccountButtonPressed);
    ASSERT_TRUE(RunUntil([&] { return Count("OnAuthError0") == 1; }));
    fx.Frames(3);
    // Had the two finished attempts kept their subscriptions, this one error would sign out three
    // times instead of once.
    EXPECT_EQ(google->CountOf("SignOut"), 1u);
    // An error of somebody else's operation later signs nothing out.
    CredentialHandler::OnAuthError1->Raise(AuthError::WrongPassword);
    CredentialHandler::OnAuthError0->Raise();
    EXPECT_EQ(google->CountOf("SignOut"), 1u);
}

TEST_F(GoogleAuthTest, SignOutPassesThePluginsFailureOnAndTheAccountScreensSignOutReachesIt) {
    AccountSettings::OnUserSignOut->Raise();
    EXPECT_EQ(google->CountOf("SignOut"), 1u);
    google->FailSignOut("plugin broke");
    EXPECT_THROW(adapter->SignOut(), platform::signin::GoogleSignInException);
    // The account screen's sign-out has nobody to pass it to: it is logged.
    AccountSettings::OnUserSignOut->Raise();
    // Failed calls count too: the first event, the direct call and the second event make 3. The
    // last Raise does not throw, because SignOutQuietly catches what SignOut passes on.
    EXPECT_EQ(google->CountOf("SignOut"), 3u);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "plugin broke"));
}

TEST_F(GoogleAuthTest, ASilentSignInIsHandledOnTheMainThread) {
    // Starts false, so the check fails both when the event is never raised and when it comes on
    // another thread.
    bool onMain = false;
    *GoogleAuth::OnAuth += rt::Delegate<Credential, std::string, std::string>(
        [&](Credential, std::string, std::string) { onMain = rt::IsMainThread(); }, "thread");
    // A silent sign-in chooses no action itself; with Link or Reauth set, OnAuth would not be
    // raised.
    adapter->AuthAction = GoogleAuth::AuthActionType::Auth;
    adapter->OnLoginSilently();
    ASSERT_TRUE(Settle(adapter->pending));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(google->CountOf("SignInSilently"), 1u);
    adapter->OnDisconnect();
    EXPECT_EQ(google->CountOf("Disconnect"), 1u);
}

TEST_F(GoogleAuthTest, TheWebClientIdIsTheDeploymentsPerEnvironment) {
    EXPECT_FALSE(GoogleAuth::WebClientIDFor(EnvironmentType::PROD).empty());
    EXPECT_NE(GoogleAuth::WebClientIDFor(EnvironmentType::PROD), GoogleAuth::WebClientIDFor(EnvironmentType::STAGE));
    EXPECT_EQ(GoogleAuth::WebClientID(), GoogleAuth::WebClientIDFor(EnvironmentType::PROD));
    EXPECT_EQ(GoogleAuth::WebClientIDFor(EnvironmentType::EMULATORSTAGE), "");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Webclient ID for emulator is not set to anything"));
    // 42 matches no case, so the name stays null and the lookup in the deployment settings is
    // never reached.
    EXPECT_THROW(GoogleAuth::WebClientIDFor(static_cast<EnvironmentType>(42)), rt::ArgumentOutOfRangeException);
}

} // namespace
} // namespace VantorSDK::Scripts::Account
