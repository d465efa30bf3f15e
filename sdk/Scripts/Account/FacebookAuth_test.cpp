/*
 * Drives the Facebook adapter against a scripted login SDK and checks the events it raises, the
 * alerts that follow, the SDK calls and the game's time scale. A test scripts the SDK's next
 * answer, calls one of the adapter's methods and runs frames until a line appears in events, which
 * is then compared as text. Where the credential handler's own work would get in the way, the test
 * destroys it first.
 */
#include "sdk/Scripts/Account/FacebookAuth.h"

#include "engine/Time.h"
#include "sdk/Scripts/Account/ProviderAdapterTestSupport.h"
#include "sdk/Scripts/Constants/GameConfig.h"

namespace VantorSDK::Scripts::Account {
namespace {

using Answer = platform::signin::ScriptedSocialLogin::Answer;

class FacebookAuthTest : public testing::ProviderAdapterTest {
protected:
    void SetUp() override {
        ProviderAdapterTest::SetUp();
        adapter = engine::GameObject::Create("Facebook Auth")->AddComponent<FacebookAuth>();
        handler->FacebookAuth = engine::Ref<Auth>(adapter);
        // The first test reads the SDK's call list without running a frame itself, so start-up has
        // to be finished here.
        fx.Frames(2);
    }
    FacebookAuth* adapter = nullptr;
};

TEST_F(FacebookAuthTest, StartUpSelectsTheAppEntryAndActivatesTheAppOnceInitialised) {
    EXPECT_EQ(social->AppEntry(), 0);
    EXPECT_EQ(social->IosUrlSuffix(), Data::GameConfig::IosUrlSuffix());
    EXPECT_EQ(social->Calls(), (std::vector<std::string>{"Init", "ActivateApp"}));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "FB: Initalized app id"));
    // An initialised SDK is only activated again; one that fails to initialise is not activated.
    engine::GameObject::Create("Second")->AddComponent<FacebookAuth>();
    // No frame runs between adding the second adapter and this check, so the activation happens
    // while the component is added: 1 from set-up plus 1 makes 2.
    EXPECT_EQ(social->CountOf("ActivateApp"), 2u);
    auto failing = std::make_shared<platform::signin::ScriptedSocialLogin>();
    failing->FailInit(true);
    // Installed before the third adapter exists, so that one starts against the failing SDK;
    // social still points at the first.
    platform::signin::SocialLogin::Install(failing);
    engine::GameObject::Create("Third")->AddComponent<FacebookAuth>();
    fx.Frames(2);
    EXPECT_EQ(failing->CountOf("ActivateApp"), 0u);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "Failed to Initialize the Facebook SDK"));
}

TEST_F(FacebookAuthTest, ADeclinedEmailPermissionEndsASignInWithItsAlertButNotALink) {
    social->Decline({"email"});
    adapter->OnAuthButtonPressed("");
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"Facebook.OnCancel"});
    EXPECT_EQ(AlertLine(), "Email is Required / Our app requires your email in order to cash out.");
    EXPECT_EQ(social->LastPermissions(), (std::vector<std::string>{"email", "public_profile"}));
    // Closed here so that the null alert at the end speaks for the link alone.
    DismissAlerts();

    SignInAs(NewAccount("player@example.com"));
    events.clear();
    adapter->OnLinkAccountButtonPressed();
    ASSERT_TRUE(RunUntil([&] { return Count("OnLinkComplete(Facebook)") == 1; }));
    EXPECT_EQ(events.front(), "Facebook.OnLink(Facebook+)");
    EXPECT_EQ(ShownAlert(), nullptr);
}

TEST_F(FacebookAuthTest, NotLoggedInOrAGraphErrorEndsTheSignInWithOnCancel) {
    struct Case {
        const char* name;
        std::function<void(platform::signin::ScriptedSocialLogin&)> script;
    };
    const Case cases[] = {
        {"not logged in", [](auto& s) { s.SetLoginAnswer(Answer::NotLoggedIn); }},
        {"login error", [](auto& s) { s.SetLoginAnswer(Answer::Error); }},
        {"graph error", [](auto& s) { s.SetGraphError("graph is down"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Undoes the previous case's answer; the graph error case also needs a login that
        // succeeds, or the query would never be sent.
        social->SetLoginAnswer(Answer::Account);
        c.script(*social);
        adapter->OnAuthButtonPressed("");
        ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
        // Two more frames give a second, late event the chance to appear and break the exact
        // comparison.
        fx.Frames(2);
        EXPECT_EQ(events, std::vector<std::string>{"Facebook.OnCancel"});
    }
    // Three presses but one query: the two failed logins end before the graph is asked.
    EXPECT_EQ(social->GraphQueries(), std::vector<std::string>{FacebookAuth::kGraphQuery});
}

TEST_F(FacebookAuthTest, AGraphAnswerWithoutAnAddressSignsInWithoutOneNotWithTheLastLogins) {
    engine::Object::DestroyImmediate(handler->gameObject()); // only the adapter's events matter here
    adapter->OnAuthButtonPressed("");
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"Facebook.OnAuth(Facebook+, eff@example.com)"});
    events.clear();
    // No email in this answer, while the adapter still holds the address of the login before; an
    // empty one in the event shows that it was replaced.
    social->SetGraphAnswer({{"id", "fb-sub-2"}, {"name", "Nameless"}});
    adapter->OnAuthButtonPressed("");
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"Facebook.OnAuth(Facebook+, )"});
    EXPECT_EQ(adapter->GetCurrEmail(), "");
}

TEST_F(FacebookAuthTest, TheGameStopsWhileTheLoginScreenCoversItAndGoesOnAfter) {
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    social->SetLoginAnswer(Answer::NotLoggedIn);
    adapter->OnAuthButtonPressed("");
    // Read before any frame has run, so the press itself must stop the time.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(FacebookAuthTest, UnlinkAndLogInAndLinkCarryTheProviderIdAndName) {
    engine::Object::DestroyImmediate(handler->gameObject());
    adapter->OnAuthButtonPressed("");
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    events.clear();
    // Only the password is passed in; the credential and address in the expected line come from
    // the sign-in above.
    adapter->LoginAndLink("pw");
    adapter->OnUnlinkProviderButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"Facebook.OnLoginAndLink(Facebook+, eff@example.com)",
                                                "Facebook.OnUnlink(facebook.com)"}));
    EXPECT_EQ(social->CountOf("LogOut"), 1u);
    EXPECT_FALSE(social->IsLoggedIn());
}

} // namespace
} // namespace VantorSDK::Scripts::Account
