// A referral end to end against the development backend: one player's link made by the referral panel,
// redeemed by another at sign-in, both credited once; the same token again is refused.
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/webview/ScriptedWebView.h"
#include "platform/webview/WebViewPlugin.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Referral/RedemptionTestSupport.h"
#include "sdk/Scripts/Referral/ReferralTemplate.h"

#include <gtest/gtest.h>

namespace {

using namespace VantorSDK::Scripts;
using platform::backend::DevelopmentBackend;
using Referral::ReferralHandler;

// Fixture that runs the panel against an in-process DevelopmentBackend. The test keeps its own
// shared pointer to the backend, so balances are read straight from the store and not through the
// code under test.
class ReferralAgainstTheDevelopmentBackendTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::webview::WebViewPlugin::Install(std::make_shared<platform::webview::ScriptedWebViewPlugin>());
        DevelopmentBackend::Options options;
        options.SigningKey = kSigningKey;
        // The two amounts differ so that a credit given to the wrong side shows up in the
        // balances.
        options.Promotions.ReferrerPoints = 100;
        options.Promotions.ReferredPoints = 40;
        development = std::make_shared<DevelopmentBackend>(options);
        platform::backend::FirebaseApp::Create(development);
    }
    void TearDown() override {
        platform::webview::WebViewPlugin::ResetForTesting();
        BackendTestFixture::TearDown();
    }
    // The balance is dereferenced unchecked, so the uid must belong to a player the store already
    // knows.
    std::int64_t PointsOf(const std::string& uid) { return development->Store().LoadBalance(uid)->Points; }
    // Signs a player in as the dashboard would announce it, with the token kept from before.
    std::string SignInWithKeptToken(FirebaseScripts::FirebaseManager* manager, const std::string& email, const std::string& token) {
        // The order matters: UserSignedIn reads the preference while the event is raised, so the
        // token has to be stored before Raise. A null user gives an empty uid.
        auto user = SignIn(manager, email);
        engine::PlayerPrefs::SetString(ReferralHandler::kREFERRAL_TOKEN_PREF, token);
        Dashboard::DashboardManager::OnUserSignedIn->Raise();
        return user ? user->UserId() : std::string();
    }

    std::shared_ptr<DevelopmentBackend> development;
};

TEST_F(ReferralAgainstTheDevelopmentBackendTest, ALinkIsRedeemedOnceAndBothPlayersAreCreditedOnce) {
    fx.Create();
    fx.WriteResource("Blocking Overlay.json", R"({"loadingOverlay": "Prefabs/Loading Overlay", "blurOverlay": "Prefabs/Blur Overlay"})");
    Boot(false);
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    // OpenWebView refuses to load a page unless this manager exists and reports a signed-in user.
    Data::UserDataManager::Instance();
    ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
    auto* panel = Referral::BuildReferralPanel(nullptr);
    fx.Frames(2);

    auto jane = SignIn(manager, "jane@example.com");
    ASSERT_NE(jane, nullptr);
    ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
    std::string token, link;
    // Subscribed before the click, because the event is the only way the test learns the token and
    // the link. The subscription is held in a local so that it lasts for the whole test.
    rt::Subscription created = ReferralHandler::OnReferralTokenCreated->Subscribe(
        rt::Delegate<std::string, std::string>([&](std::string t, std::string u) { token = t, link = u; }, "test"));
    panel->OnReferralDetailsButtonClicked();
    ASSERT_TRUE(RunUntil([&] { return !token.empty(); }));
    EXPECT_EQ(link, "app://referral?vantor_action=redeemReferralCode&vantor_code=" + token);
    const std::string janeUid = jane->UserId();
    // Jane leaves first, since the token has to be redeemed by other players.
    manager->GetAuth()->SignOut();

    struct Step {
        const char* email;
        const char* message;
        std::int64_t referrerPoints, ownPoints;
    };
    // The referrer's points add up while each redeemer's stand alone: John's redemption brings
    // Jane to 100 and himself to 40, then Mary's brings Jane to 200 and herself to 40.
    for (const Step& step : {Step{"john@example.com", "Your code was redeemed successfully.", 100, 40},
                             Step{"mary@example.com", "Your code was redeemed successfully.", 200, 40}}) {
        SCOPED_TRACE(step.email);
        const std::string uid = SignInWithKeptToken(manager, step.email, token);
        ASSERT_TRUE(RunUntil([] { return Referral::testing::ShownAlert() != nullptr; }));
        EXPECT_EQ(Referral::testing::ShownAlert()->Message, step.message);
        // Okay comes before Settle because AutoReferUser completes only after the alert is
        // answered; the other way round the wait could not end.
        Referral::testing::PressOkay(fx);
        ASSERT_TRUE(Settle(panel->pending));
        EXPECT_EQ(PointsOf(janeUid), step.referrerPoints);
        EXPECT_EQ(PointsOf(uid), step.ownPoints);
        // A second try of the same player is refused and credits nobody.
        engine::PlayerPrefs::SetString(ReferralHandler::kREFERRAL_TOKEN_PREF, token);
        Dashboard::DashboardManager::OnUserSignedIn->Raise();
        ASSERT_TRUE(RunUntil([] { return Referral::testing::ShownAlert() != nullptr; }));
        EXPECT_EQ(Referral::testing::ShownAlert()->Message, "You have already been referred.");
        Referral::testing::PressOkay(fx);
        ASSERT_TRUE(Settle(panel->pending));
        EXPECT_EQ(PointsOf(janeUid), step.referrerPoints);
        EXPECT_EQ(PointsOf(uid), step.ownPoints);
        // A refusal is an answer too, so it removes the token just as a success does.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(ReferralHandler::kREFERRAL_TOKEN_PREF));
        manager->GetAuth()->SignOut();
    }
}

} // namespace
