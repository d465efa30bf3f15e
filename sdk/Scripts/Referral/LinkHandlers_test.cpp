// The Discord verification and referral links through the deep-link chain as shipped (the test-run
// filter, the two, the opener of foreign links), on the scripted backend.
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "platform/navigation/View.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/AccountViewTemplate.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Referral/RedemptionTestSupport.h"
#include "sdk/Scripts/Referral/DiscordVerificationLinkHandler.h"
#include "sdk/Scripts/Referral/PromoRedemptionManager.h"
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/UI/UIController.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using DeepLinking::DeepLinkManager;
using Referral::DiscordVerificationLinkHandler;
using Json = nlohmann::ordered_json;
using engine::PlayerPrefs;

namespace {

constexpr const char* kResolve = "vantorsdk-resolveBuid";

// Boots the app with the four-handler chain, feeds it links and observes the outcome through the
// shown alert, the preferences, the opened URLs and the calls recorded by the backend.
class LinkHandlersTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The resources are written before BootReady so that the boot can find them. With signIn false
    // the test starts signed out and calls SignInNow when it needs to.
    void Open(bool signIn) {
        fx.Create();
        fx.WriteResource("Event Config/Deep Link Event Processor Config.json",
                         R"({"handlers": ["Event Config/Deep Link Handlers/Ignore Links In Test Loop",
                                          "Event Config/Deep Link Handlers/Discord Verification",
                                          "Event Config/Deep Link Handlers/Referral",
                                          "Event Config/Deep Link Handlers/Open Non Self Links"]})");
        // Each pair becomes one handler resource. For example, "Referral" gives "Event Config/Deep
        // Link Handlers/Referral.json" with the type
        // "VantorSDK.Scripts.Referral.ReferralLinkHandler". The path without ".json" must match
        // its entry in the handlers list above.
        for (auto [name, type] : {std::pair{"Ignore Links In Test Loop", "DeepLinking.IgnoreLinksInTestLoopHandler"},
                                  std::pair{"Discord Verification", "Referral.DiscordVerificationLinkHandler"},
                                  std::pair{"Referral", "Referral.ReferralLinkHandler"},
                                  std::pair{"Open Non Self Links", "DeepLinking.OpenNonSelfLinksHandler"}})
            fx.WriteResource(std::string("Event Config/Deep Link Handlers/") + name + ".json",
                             std::string(R"({"$type": "VantorSDK.Scripts.)") + type + "\"}");
        fx.WriteResource("Blocking Overlay.json", R"({"loadingOverlay": "Prefabs/Loading Overlay", "blurOverlay": "Prefabs/Blur Overlay"})");
        manager = BootReady();
        backend->SetReply("vantorsdk-userRewardConfig", Json::object());
        if (signIn) SignInNow();
    }
    // A failed ASSERT_NE returns from this helper only; the calling test carries on.
    void SignInNow() { ASSERT_NE(SignIn(manager), nullptr); }
    // The account screen and the view switcher the referral prompt waits for.
    void PlaceScreens() {
        ui = engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
        auto* canvas = engine::GameObject::CreateUI("Canvas");
        ui->Account = engine::GameObject::CreateUI("Account View", canvas->transform())->AddComponent<platform::navigation::View>();
        ui->Auth = engine::GameObject::CreateUI("Auth View", canvas->transform())->AddComponent<platform::navigation::View>();
        Account::BuildAccountView(ui->Account->transform());
    }
    // Stops at an alert as well as at completion, because a handler that waits for Okay cannot
    // finish until the test presses it. It can also return with neither, when the limit runs out,
    // so callers check the task themselves.
    rt::Task<bool> Process(const std::string& link) {
        auto task = DeepLinkManager::ProcessExternalDeepLink(link);
        RunUntil([&] { return task.IsCompleted() || Alert() != nullptr; }, 60);
        return task;
    }
    static std::shared_ptr<Popups::Alert> Alert() { return Referral::testing::ShownAlert(); }
    void PressOkay() { Referral::testing::PressOkay(fx); }
    // Counts from the start of the test, not since the last link.
    size_t Submissions() const { return backend->CallsTo(kResolve).size(); }
    // Every code that the tests submit or expect to be kept contains "SECRET", so one search
    // covers them all.
    void ExpectNoCodeInTheLog() {
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }

    FirebaseScripts::FirebaseManager* manager = nullptr;
    UI::UIController* ui = nullptr;
};

// Separates a missing "vantor_code" from an empty one. Without it the Discord handler returns
// false and the link reaches the last handler, which warns; with an empty one the Discord handler
// takes the link and submits nothing.
TEST_F(LinkHandlersTest, ADiscordLinkWithoutACodeGoesOnAndAnEmptyCodeIsStoredAndTaken) {
    Open(true);
    auto without = Process("app://verify?vantor_action=verifyDiscordCode");
    ASSERT_TRUE(without.IsCompleted());
    EXPECT_TRUE(without.GetResult());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "will not open self-targeting link"));
    EXPECT_FALSE(PlayerPrefs::HasKey(DiscordVerificationLinkHandler::kPREF_KEY));

    // Drops the first link's warning, which would otherwise fail the check below that no such line
    // was logged.
    fx.ClearLines();
    auto empty = Process("app://verify?vantor_action=verifyDiscordCode&vantor_code=");
    ASSERT_TRUE(empty.IsCompleted());
    EXPECT_TRUE(empty.GetResult());
    EXPECT_TRUE(PlayerPrefs::HasKey(DiscordVerificationLinkHandler::kPREF_KEY));
    // The fallback "x" tells a stored empty string from a missing key.
    EXPECT_EQ(PlayerPrefs::GetString(DiscordVerificationLinkHandler::kPREF_KEY, "x"), "");
    EXPECT_FALSE(fx.HasLine(engine::LogType::Warning, "will not open"));
    EXPECT_EQ(Submissions(), 0u);
}

// Follows one code through the whole path: stored, held until the sign-in, submitted once,
// forgotten, and its action link opened last.
TEST_F(LinkHandlersTest, SignedOutTheChainWaitsForTheSignInThenSubmitsOnceAndOpensTheActionAfterOkay) {
    Open(false);
    backend->SetReply(kResolve, Json{{"code", "DISCORD_VERIFICATION_SUCCESS"}, {"action", "https://discord.example/done"}});
    auto verify = Process("app://x?vantor_action=verifyDiscordCode&vantor_code=SECRET7");
    // A foreign link queued behind the waiting one. It must stay pending too, which shows that the
    // chain handles one link at a time.
    auto later = Process("https://elsewhere.example/later");
    fx.Frames(5);
    EXPECT_FALSE(verify.IsCompleted());
    EXPECT_FALSE(later.IsCompleted());
    EXPECT_TRUE(*DiscordVerificationLinkHandler::WaitingToVerify);
    EXPECT_EQ(PlayerPrefs::GetString(DiscordVerificationLinkHandler::kPREF_KEY, ""), "SECRET7");
    EXPECT_EQ(Submissions(), 0u);

    SignInNow();
    ASSERT_TRUE(RunUntil([&] { return Alert() != nullptr; }));
    ASSERT_EQ(Submissions(), 1u);
    EXPECT_EQ(backend->CallsTo(kResolve)[0].Data["buid"], "SECRET7");
    EXPECT_EQ(Alert()->Title, "Success");
    EXPECT_EQ(Alert()->Message, "Your verification code was redeemed successfully.");
    // Already gone while the alert is still up, since PostVerification runs before the alert is
    // shown.
    EXPECT_FALSE(PlayerPrefs::HasKey(DiscordVerificationLinkHandler::kPREF_KEY));
    EXPECT_FALSE(*DiscordVerificationLinkHandler::WaitingToVerify);
    // The submission goes on by itself: the chain is free again for the next link.
    ASSERT_TRUE(RunUntil([&] { return later.IsCompleted(); }));
    EXPECT_TRUE(verify.GetResult());
    // Only the queued link has been opened so far; the reply's action waits for Okay.
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://elsewhere.example/later"});
    PressOkay();
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"https://elsewhere.example/later", "https://discord.example/done"}));
    EXPECT_EQ(Submissions(), 1u);
    ExpectNoCodeInTheLog();
}

// Calls SubmitPromoCode directly, without a link. Two replies carry error codes with their own
// texts, and the third has no "code" at all and ends in the general error text.
TEST_F(LinkHandlersTest, ASubmissionsFailureShowsItsTextAndForgetsTheCode) {
    Open(true);
    struct Case {
        Json reply;
        const char* message;
    };
    for (const Case& c : {Case{{{"code", "VANTOR_EMAIL_NOT_FOUND"}}, "Your redemption code was not redeemed successfully."},
                          Case{{{"code", "DISCORD_ID_NOT_FOUND"}}, "Your Discord ID was not found."},
                          Case{{{"nothing", true}}, "An error occurred while trying to redeem code."}}) {
        SCOPED_TRACE(c.message);
        backend->SetReply(kResolve, c.reply);
        // Stored by hand because no link handler ran; otherwise the later check for a missing key
        // would prove nothing.
        PlayerPrefs::SetString(DiscordVerificationLinkHandler::kPREF_KEY, "SECRET8");
        DiscordVerificationLinkHandler::SubmitPromoCode("SECRET8");
        // Each call to SubmitPromoCode replaces LastSubmission, so this waits for the current
        // case. The task completes once the alert is up, without waiting for Okay.
        ASSERT_TRUE(Settle(*DiscordVerificationLinkHandler::LastSubmission));
        ASSERT_NE(Alert(), nullptr);
        EXPECT_EQ(Alert()->Title, "Error");
        EXPECT_EQ(Alert()->Message, c.message);
        EXPECT_FALSE(PlayerPrefs::HasKey(DiscordVerificationLinkHandler::kPREF_KEY));
        // Closes the alert so that the next case does not find this one still showing.
        PressOkay();
    }
    // None of the replies has an action, so pressing Okay opens nothing.
    EXPECT_TRUE(engine::Application::openedURLs().empty());
    ExpectNoCodeInTheLog();
}

// The current view decides the outcome. On the sign-in view the code is kept silently and the link
// completes; elsewhere an alert holds the link until Okay, which then leads to the sign-in view.
TEST_F(LinkHandlersTest, ASignedOutReferralIsKeptAndThePlayerAskedToSignInUnlessOnTheSignInView) {
    Open(false);
    PlaceScreens();
    ui->ToAuth();
    auto onSignIn = Process("app://r?vantor_action=redeemReferralCode&vantor_code=SECRET1");
    ASSERT_TRUE(onSignIn.IsCompleted());
    EXPECT_TRUE(onSignIn.GetResult());
    EXPECT_EQ(Alert(), nullptr);
    EXPECT_EQ(PlayerPrefs::GetString(Referral::ReferralHandler::kREFERRAL_TOKEN_PREF, ""), "SECRET1");

    ui->ToDashboard();
    // The new code replaces the kept one: the preference goes from SECRET1 to SECRET2, and neither
    // is submitted while signed out.
    auto elsewhere = Process("app://r?vantor_action=redeemReferralCode&vantor_code=SECRET2");
    ASSERT_NE(Alert(), nullptr);
    EXPECT_FALSE(elsewhere.IsCompleted());
    EXPECT_EQ(Alert()->Title, "Sign In Required");
    EXPECT_EQ(Alert()->Message, "Please sign in to complete the referral process.");
    PressOkay();
    ASSERT_TRUE(RunUntil([&] { return elsewhere.IsCompleted(); }));
    EXPECT_EQ(ui->GetCurrentView(), UI::UIController::View::Auth);
    EXPECT_EQ(PlayerPrefs::GetString(Referral::ReferralHandler::kREFERRAL_TOKEN_PREF, ""), "SECRET2");
    EXPECT_EQ(Submissions(), 0u);
    ExpectNoCodeInTheLog();
}

// Runs four links in one session, so the expected submission counts add up: 1 and 2 for the two
// redeemed codes, then still 2 for the links that the referral handler leaves alone.
TEST_F(LinkHandlersTest, ASignedInReferralIsRedeemedAtOnce) {
    Open(true);
    // A code left from earlier, equal to the first case's, which the redemption has to clear.
    PlayerPrefs::SetString(Referral::ReferralHandler::kREFERRAL_TOKEN_PREF, "SECRET3");
    struct Case {
        const char* link;
        Json reply;
        const char* title;
        const char* message;
        size_t submissions;
    };
    // The third link differs from the real action only in letter case, which shows that the match
    // is exact. The last two cases have an empty reply because nothing is submitted for them.
    for (const Case& c : {Case{"app://r?vantor_action=redeemReferralCode&vantor_code=SECRET3", {{"code", "SUCCESS"}}, "Success",
                               "Your code was redeemed successfully.", 1},
                          Case{"app://r?vantor_action=redeemReferralCode&vantor_code=SECRET4", {{"code", "SELF_REFER"}}, "Error",
                               "You cannot refer yourself.", 2},
                          // Another action, and a link of another app, are not the referral handler's.
                          Case{"app://r?vantor_action=redeemreferralcode&vantor_code=SECRET5", {}, nullptr, nullptr, 2},
                          Case{"https://elsewhere.example/r?vantor_action=redeemReferralCode&vantor_code=SECRET6", {}, nullptr,
                               nullptr, 2}}) {
        SCOPED_TRACE(c.link);
        backend->SetReply(kResolve, c.reply);
        auto task = Process(c.link);
        // A null title marks a link that the referral handler does not take, so there is no alert
        // to check or close.
        if (c.title) {
            ASSERT_NE(Alert(), nullptr);
            EXPECT_EQ(Alert()->Title, c.title);
            EXPECT_EQ(Alert()->Message, c.message);
            EXPECT_FALSE(PlayerPrefs::HasKey(Referral::ReferralHandler::kREFERRAL_TOKEN_PREF));
            PressOkay();
        }
        // Comes after PressOkay, since a redeemed link may be held by its alert until then.
        ASSERT_TRUE(RunUntil([&] { return task.IsCompleted(); }));
        // True for the passed-on links as well, because a later handler in the chain takes them.
        EXPECT_TRUE(task.GetResult());
        EXPECT_EQ(Submissions(), c.submissions);
    }
    ExpectNoCodeInTheLog();
}

} // namespace
