/*
 * Drives the banner policy through a scripted advert backend: game events are raised on a
 * lifecycle object and the mediator is asked whether its banner is up. Most tests first sign a
 * user in, because the banner's id arrives with the reward configuration. The last one starts
 * without that, to watch when the bindings are made and what they do after the mediator is
 * destroyed.
 */
#include "game/Scripts/SdkConfig/KorvelAdMediatorConfiguration.h"

#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Game::PlatformGameManager;
using Integrations::Ad::AdMediator;
using Integrations::Ad::AdType;
using platform::backend::FirebaseAnalytics;
using Tessary::Scripts::SdkConfig::KorvelAdMediatorConfiguration;

namespace {

using Raiser = void (*)(PlatformGameManager&);

// Holds the signed-in state the tests share: the replies are scripted before boot, then terms,
// sign-in and the reward configuration follow in that order. lifecycle and mediator are plain
// pointers that stay null until SignedIn has run.
class KorvelAdMediatorConfigurationTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    // Booted, signed in with a reward configuration that carries the banner id, the mediator started.
    void SignedIn(const char* bannerIdOf) {
        auto reply = Data::testing::UrcReply(100);
        reply["adUnitIdList"] = {{"rewarded", "r-1"}, {"interstitial", "i-1"}, {"banner", bannerIdOf}};
        backend->SetReply("vantorsdk-userRewardConfig", reply);
        backend->SetReply("termsAgreement", nlohmann::ordered_json{{"ok", true}});
        // Events recorded by earlier tests would otherwise be counted by Events().
        FirebaseAnalytics::ResetForTesting();
        auto* manager = BootReady();
        AgreeToTerms();
        lifecycle = engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
        mediator = AdMediator::Instance();
        auto* udm = Data::UserDataManager::Instance();
        SignIn(manager);
        // Waits for both, as game events raised before the mediator has started up find nothing
        // bound.
        ASSERT_TRUE(RunUntil([&] { return udm->IsSignedIn() && AdMediator::IsReady(); }));
        auto fetch = udm->GetUserRewardConfig();
        ASSERT_TRUE(Settle(fetch));
        ASSERT_NE(udm->UserRewardConfig, nullptr);
        // Set before LoadBanner, which reads it.
        bannerId = bannerIdOf;
        LoadBanner();
    }
    // The SDK reports the banner it keeps loaded (a new one is made after every dismissal).
    void LoadBanner() { (void)ads->RefreshBanner(bannerId, platform::ads::ScriptedAdMediation::LoadResult::Filled()); }
    // The banner bindings among an event's listeners.
    static int Bindings(const rt::Event<>& event) {
        // Counts by method name, so other listeners on the same event do not disturb the number.
        int n = 0;
        for (const auto& handler : event.GetInvocationList())
            n += handler.MethodName() == "ShowBanner" || handler.MethodName() == "DismissBanner";
        return n;
    }
    int Events(const std::string& name) const {
        int n = 0;
        for (const auto& record : FirebaseAnalytics::Events()) n += record.Name == name;
        return n;
    }
    PlatformGameManager* lifecycle = nullptr;
    AdMediator* mediator = nullptr;
    std::string bannerId;
};

} // namespace

TEST_F(KorvelAdMediatorConfigurationTest, PlayStoppingShowsTheBannerAndPlayStartingDismissesIt) {
    SignedIn("banner-1");
    ASSERT_NE(dynamic_cast<KorvelAdMediatorConfiguration*>(mediator->GameConfiguration()), nullptr);
    struct Row {
        const char* event;
        Raiser raise;
        bool bannerAfter;
    };
    // The rows share one banner, so each expectation depends on the rows before it. OnGameComplete
    // stands once at the start, where the banner is down, and once after OnGamePause, where it is
    // up; both times it leaves the banner as it was.
    const Row rows[] = {
        {"OnGameComplete", [](PlatformGameManager& m) { m.GameComplete(); }, false}, // no rule
        {"OnGameWin", [](PlatformGameManager& m) { m.GameWin(); }, true},
        {"OnGameLeave", [](PlatformGameManager& m) { m.GameLeave(); }, false},
        {"OnGameLose", [](PlatformGameManager& m) { m.GameLose(); }, true},
        {"OnGamePlaying", [](PlatformGameManager& m) { m.GamePlaying(); }, false},
        {"OnGameForfeit", [](PlatformGameManager& m) { m.GameForfeit(); }, true},
        {"OnGameStart", [](PlatformGameManager& m) { m.GameStart(); }, false},
        {"OnGamePause", [](PlatformGameManager& m) { m.GamePause(); }, true},
        {"OnGameComplete", [](PlatformGameManager& m) { m.GameComplete(); }, true},
        {"OnGameStopMusic", [](PlatformGameManager& m) { m.GameStopMusic(); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        // A dismissal uses up the loaded banner, so a fresh one is reported before each event for
        // the next show to find.
        LoadBanner();
        row.raise(*lifecycle);
        EXPECT_EQ(mediator->BannerAdActive(), row.bannerAfter);
    }
    // The banner had a real id, so no show may have reported it as missing.
    EXPECT_EQ(Events("ad_id_is_na"), 0);
}

TEST_F(KorvelAdMediatorConfigurationTest, TheDefaultAnswersStandAndABlockedBannerComesDownAtOnce) {
    SignedIn("banner-1");
    auto* policy = KorvelAdMediatorConfiguration::Instance();
    EXPECT_FALSE(policy->NextPlayIsFree());
    EXPECT_FALSE(mediator->IsNextPlayFree());
    EXPECT_TRUE(policy->AllowInitialization());
    EXPECT_TRUE(policy->IsAdAllowedToShow(AdType::Rewarded));
    lifecycle->GamePause();
    ASSERT_TRUE(mediator->BannerAdActive());
    // The block acts on a banner that is already up, without waiting for a game event.
    policy->BlockAdType(AdType::Banner, true);
    EXPECT_FALSE(mediator->BannerAdActive());
    // A loss would normally show the banner; while blocked it stays down.
    lifecycle->GameLose();
    EXPECT_FALSE(mediator->BannerAdActive());
    policy->BlockAdType(AdType::Banner, false); // unblocking shows nothing by itself
    EXPECT_FALSE(mediator->BannerAdActive());
    // The blocked banner was taken down, so a new one has to load before the next loss can show
    // it.
    LoadBanner();
    lifecycle->GameLose();
    EXPECT_TRUE(mediator->BannerAdActive());
}

TEST_F(KorvelAdMediatorConfigurationTest, ABannerWithoutAnIdIsReportedAndNotShown) {
    // "NA" counts as no id: the win still reaches ShowBanner, which reports it once and shows
    // nothing.
    SignedIn("NA");
    lifecycle->GameWin();
    EXPECT_FALSE(mediator->BannerAdActive());
    EXPECT_EQ(Events("ad_id_is_na"), 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "AdMediator: ShowBanner() - banner ad not shown"));
}

TEST_F(KorvelAdMediatorConfigurationTest, NothingIsBoundBeforeTheMediatorsStartUpAndNothingIsCalledOnceItIsGone) {
    Boot();
    auto* lifecycleObject = engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
    auto* created = AdMediator::Instance(); // creates this game's policy with it
    ASSERT_TRUE(KorvelAdMediatorConfiguration::IsCreated());
    // The policy exists but has not yet been told of the mediator, so these events find no
    // binding.
    lifecycleObject->GameWin();
    lifecycleObject->GamePause();
    EXPECT_FALSE(created->BannerAdActive());
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "ShowBanner()"));
    EXPECT_EQ(Bindings(PlatformGameManager::OnGameWin), 0);

    FirebaseScripts::FirebaseManager::Instance();
    ASSERT_TRUE(RunUntil([] { return Bindings(PlatformGameManager::OnGameWin) == 1; })); // told once
    EXPECT_EQ(created->GameConfiguration(), KorvelAdMediatorConfiguration::Instance());
    // Further frames must not bind a second time, which would call ShowBanner twice for one win.
    fx.Frames(5);
    EXPECT_EQ(Bindings(PlatformGameManager::OnGameWin), 1);
    EXPECT_EQ(Bindings(PlatformGameManager::OnGameLeave), 1);
    EXPECT_EQ(Bindings(PlatformGameManager::OnGameComplete), 0);

    // Destroyed at once instead of at the end of the frame, so the events below already meet a
    // dead mediator.
    engine::Object::DestroyImmediate(created->gameObject());
    lifecycleObject->GameWin(); // the binding finds no mediator and calls nothing
    lifecycleObject->GameLeave();
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "ShowBanner()"));
}
