// The shipped streak window over a signed-in player: its close locks, rebuilds, closing, the message
// center and the advert policy, the timers and the seen-progress cache.
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/rendering/Camera.h"
#include "platform/addressables/Addressables.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"
#include "sdk/Streak/Scripts/UI/Quest/QuestListDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakPointClaimButton.h"
#include "sdk/Streak/Scripts/UI/Window/StreakViewTemplates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {
namespace {

using Json = nlohmann::ordered_json;
using platform::addressables::Addressables;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Data::Model::QuestConfig;
using VantorSDK::Scripts::Integrations::Ad::AdMediator;
using VantorSDK::Scripts::Integrations::Ad::AdType;

// Holds two tier entries to match the two streak levels that SetStreak sends.
constexpr const char* kTheme = R"({
  "$type": "VantorSDK.Streak.Scripts.Data.StreakTheme",
  "tiers": [{"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H0"},
            {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot", "progressionHeading": "H1"}],
  "defaultTier": {"badgeTemplate": "streak-badge", "backgroundTemplate": "streak-mascot"},
  "questRewardStreakTokensRef": "streak-reward-streak-tokens", "questRewardStreakPointsRef": "streak-reward-streak-points",
  "questRewardVantorPointsRef": "streak-reward-vantor-points", "questRewardKeepStreak": "streak-reward-keep-streak",
  "RewardReceptacleRef": "streak-reward-streak-tokens", "DailyConsumptionItemRef": "streak-reward-streak-tokens"})";

// One hour in milliseconds, the unit of resetTimerMs.
constexpr long long kHour = 3'600'000;

// A quest counts as claimable once progress reaches required: 3 of 3 is, 1 of 3 is not. The id
// doubles as the description.
Json Quest(const char* id, int progress, int required) {
    return Json{{"id", id},           {"claimed", false},           {"description", id},
                {"rewardAmount", 5},  {"progress", progress},       {"requiredProgress", required},
                {"questType", "PLAY_ANY_GAME"}, {"rewardType", "STREAK_TOKENS"}};
}

// An advert policy that records what it was told.
class RecordingAdPolicy : public engine::Component, public AdMediator::IGameConfiguration {
public:
    void OnAdMediatorCreated(AdMediator*) override {}
    bool NextPlayIsFree() override { return false; }
    void DeductFreePlay() override {}
    bool IsAdAllowedToShow(AdType) override { return true; }
    bool AllowInitialization() const override { return true; }
    // Calls are kept in order, so a test can compare the whole sequence of blocks and unblocks and
    // notice a repeated one.
    void BlockAdType(AdType type, bool isBlocked) override { calls.emplace_back(type, isBlocked); }
    std::vector<std::pair<AdType, bool>> calls;
};

// Tests edit urc, the reply the fake backend gives, and then call Refresh to bring it to the
// client and to open windows. Windows come from Open, which also restarts the closes count.
class StreakWindowTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        Addressables::ResetForTesting();
        for (const auto& key : Loader::StreakAddressableKeys()) Addressables::RegisterTemplate(key.key, key.templateName);
        fx.WriteResource("Streak/Streak Theme.json", kTheme);
        // The handler reads urc when it is called, so later edits to urc are served by the next
        // fetch without setting a new handler.
        backend->SetHandler("vantorsdk-userRewardConfig", [this](const Json&, const auto&) { return urc; });
        // No points and a far-off collection time: by default a window has nothing to collect and
        // starts without the points lock.
        SetStreak(0, "2099-01-01T00:00:00Z");
        BootReady();
        SignIn(VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance());
        // Later code reads UserRewardConfig directly, so the first configuration has to be there
        // before a test body runs.
        ASSERT_TRUE(Refresh());
        camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        // Each raise is recorded, not just the latest state, so tests can tell one notification
        // from two equal ones.
        StreakWindow::VisibilityChanged += rt::Delegate<bool>([this](bool visible) { visibility.push_back(visible); });
    }
    void TearDown() override {
        // The template registrations are static state, so they are cleared here as well as in
        // SetUp to keep them out of other tests.
        Addressables::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // The next reward configuration's streak: two tiers, the points and when they can be collected.
    void SetStreak(int points, const char* redeemableAt, int tokens = 20) {
        // The whole reply is built anew, which drops quests set earlier; a test that needs both
        // calls SetStreak first and SetQuests second. The default 20 tokens lie below the 100 that
        // level 1 requires.
        urc = VantorSDK::Scripts::Data::testing::UrcReply(1000);
        Json levels = Json::array();
        levels.push_back(Json{{"level", 0}, {"requiredTokens", 0}, {"rewardPercentage", 0}, {"tokenConsumptionRate", 1}});
        levels.push_back(Json{{"level", 1}, {"requiredTokens", 100}, {"rewardPercentage", 0.1}, {"tokenConsumptionRate", 2}});
        urc["streakConfig"] = Json{{"streakLevels", levels},
                                   {"streakPointsRedeemableAt", redeemableAt},
                                   {"streakPoints", points},
                                   {"streakTokens", tokens}};
        SetQuests(Json::array(), kHour);
    }
    void SetQuests(Json quests, long long resetTimerMs) {
        urc["questConfig"] = Json{{"resetTimerMs", resetTimerMs}, {"quests", std::move(quests)}};
    }
    // Fetches the configuration; its update event reaches every open window.
    bool Refresh() {
        // Waits for the fetch only. A rebuild that it starts in an open window may still be
        // running, so callers that look at the window settle PendingBuild as well.
        rt::Task<> fetch = UserDataManager::Instance()->UpdateUserRewardConfig(true);
        return Settle(fetch) && UserDataManager::Instance()->UserRewardConfig != nullptr;
    }
    // The shipped window, set up and built.
    StreakWindow* Open() {
        auto* window = engine::Object::Instantiate(engine::Prefab(kStreakWindowTemplate))->GetComponent<StreakWindow>();
        // Reset before Setup, so the count belongs to the newest window even when a test opens
        // several.
        closes = 0;
        window->Setup(camera, std::make_shared<SharedSDK::Scripts::Framework::Command>([this] { ++closes; }));
        // The build is asynchronous; settling it here lets callers check a finished interface.
        // This is EXPECT because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(Settle(window->PendingBuild()));
        return window;
    }
    // Counts matching lines, not occurrences, since the last ClearLines. Tests that need an exact
    // count clear the lines first or look for text that is logged once.
    int Logged(const std::string& text) const {
        int count = 0;
        for (const auto& line : fx.Lines()) count += line.message.find(text) != std::string::npos;
        return count;
    }
    // Null when no alert manager was created; Instance() is only called after that check.
    static std::shared_ptr<VantorSDK::Scripts::Popups::Alert> ShownAlert() {
        using VantorSDK::Scripts::Popups::AlertManager;
        return AlertManager::IsCreated() ? AlertManager::Instance()->CurrentAlert() : nullptr;
    }

    // Editing this changes nothing by itself: it takes effect at the next fetch, or when a test
    // parses it with QuestConfig::From.
    Json urc;
    engine::Camera* camera = nullptr;
    int closes = 0;
    // Open does not clear this, so a test that compares the whole list clears it first.
    std::vector<bool> visibility;
};

// Runs every combination of collectable points and a claimable quest through three stages: after
// the build, after an attempt to collect, and after a quest claim attempt.
TEST_F(StreakWindowTest, TheFirstBuildLocksTheCloseButtonUntilPointsAreTriedAndQuestsClaimed) {
    struct Case {
        bool collectable, claimableQuest;
        bool forcedCollect, forcedQuest, close, enterGame, claimable;
    };
    // The first two values are the input, the rest what the fresh window must show. With both
    // locks due, as in the last case, the points lock comes first: the collect button shows and
    // the quest button waits.
    for (const Case& c : {Case{false, false, false, false, true, true, false}, Case{true, false, true, false, false, false, true},
                          Case{false, true, false, true, false, false, false}, Case{true, true, true, false, false, false, true}}) {
        SCOPED_TRACE(std::string(c.collectable ? "collectable" : "nothing to collect") + ", " +
                     (c.claimableQuest ? "a claimable quest" : "no claimable quest"));
        // The collection time is past in every case, so the points alone decide: 300 can be
        // collected, 0 cannot.
        SetStreak(c.collectable ? 300 : 0, "2024-01-02T03:04:05Z");
        // Only q1 can be claimable; q2 stays at 0 of 3, so claiming q1 leaves no quest to hold the
        // window.
        SetQuests(Json::array({Quest("q1", c.claimableQuest ? 3 : 1, 3), Quest("q2", 0, 3)}), kHour);
        ASSERT_TRUE(Refresh());
        // Cleared just before Open, so that the single true expected below is this window's own.
        visibility.clear();
        StreakWindow* window = Open();
        EXPECT_EQ(window->gameObject()->name(), StreakWindow::kWindowName);
        EXPECT_EQ(window->forcedCollectButton->gameObject()->activeSelf(), c.forcedCollect);
        EXPECT_EQ(window->forcedQuestClaimButton->gameObject()->activeSelf(), c.forcedQuest);
        EXPECT_EQ(window->closeButton->gameObject()->activeSelf(), c.close);
        EXPECT_EQ(window->questListDisplay->AllowedToEnterGame(), c.enterGame);
        EXPECT_EQ(window->claimButton->Claimable(), c.claimable);
        EXPECT_TRUE(window->closeButton->button->interactable());
        EXPECT_FALSE(window->ownAnimator->GetBool(StreakWindow::kLoading));
        EXPECT_EQ(window->streakPointsText->text(), c.collectable ? "300" : "0");
        EXPECT_EQ(visibility, std::vector<bool>{true});
        // Trying to collect lifts the points lock; a quest lock then shows its own button.
        window->OnAttemptedToCollectStreakPoints();
        // Without a claimable quest the window is free now. With one, the close button stays
        // hidden and the quest button takes over, which in the last case is its first appearance.
        EXPECT_EQ(window->closeButton->gameObject()->activeSelf(), !c.claimableQuest);
        EXPECT_EQ(window->forcedQuestClaimButton->gameObject()->activeSelf(), c.claimableQuest);
        // The last claimable quest claimed through its card frees the window at the attempt.
        window->OnQuestClaimAttempt(window->ShownQuestConfig()->Quests[0]);
        EXPECT_TRUE(window->closeButton->gameObject()->activeSelf());
        EXPECT_FALSE(window->forcedQuestClaimButton->gameObject()->activeSelf());
        EXPECT_TRUE(window->questListDisplay->AllowedToEnterGame());
        engine::Object::Destroy(window->gameObject());
        // The frame lets the destroyed window go before the next case opens its own.
        fx.Frame();
    }
}

TEST_F(StreakWindowTest, OnlyAConfigurationThatChangesTheStreakOrTheQuestsRebuilds) {
    // One quest has to exist from the start, because a later case edits quests[0] in place.
    SetQuests(Json::array({Quest("q1", 1, 3)}), kHour);
    ASSERT_TRUE(Refresh());
    StreakWindow* window = Open();
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* line;
        int builds;
    };
    // Each line logs the streak result before the quest result, so True/False means that only the
    // streak changed.
    const std::vector<Case> cases = {
        {"the same", [] {}, "URC updated, but do not need to update streak window ui", 0},
        {"more tokens", [this] { urc["streakConfig"]["streakTokens"] = 150; }, "URC changes detected; streak/quest True/False", 1},
        {"a quest advanced", [this] { urc["questConfig"]["quests"][0]["progress"] = 2; }, "URC changes detected; streak/quest False/True", 1},
        {"the reset timer grew", [this] { urc["questConfig"]["resetTimerMs"] = 2 * kHour; }, "URC changes detected; streak/quest False/True", 1},
    };
    // The cases share one window and their edits to urc add up, so order matters: each is compared
    // with the configuration left by the case before. That is why the quest cases report False for
    // the streak although the tokens stay at 150.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        fx.ClearLines();
        ASSERT_TRUE(Refresh());
        ASSERT_TRUE(Settle(window->PendingBuild()));
        EXPECT_EQ(Logged(c.line), 1);
        EXPECT_EQ(Logged("StreakWindow.CreateInterface:"), c.builds);
    }
    // The edits of all cases must have survived the later rebuilds, in the window and in the
    // progression display it feeds.
    EXPECT_EQ(window->ShownStreakConfig()->Tokens, 150);
    EXPECT_EQ(window->progressionDisplay->ShownConfig()->Tokens, 150);
    EXPECT_EQ(window->ShownQuestConfig()->Quests[0]->Progress(), 2);
    // A rebuild must not run the close command.
    EXPECT_EQ(closes, 0);
}

TEST_F(StreakWindowTest, TwoUpdatesInOneFrameBuildOnceAndAClosedWindowRunsItsCommandOnce) {
    StreakWindow* window = Open();
    // Both updates derive from this one configuration and differ from it in their quests, so each
    // counts as a change without a backend fetch.
    auto current = UserDataManager::Instance()->UserRewardConfig;
    SetQuests(Json::array({Quest("first", 1, 3)}), kHour);
    auto first = current->Mutate(QuestConfig::From(urc));
    SetQuests(Json::array({Quest("second", 1, 3)}), kHour);
    auto second = current->Mutate(QuestConfig::From(urc));
    fx.ClearLines();
    UserDataManager::ReplaceCurrentUserRewardConfig(first);
    // Both updates are handed over with nothing settled in between, so the second arrives while
    // the first build is pending.
    window->OnUserRewardConfigUpdated(first);
    window->OnUserRewardConfigUpdated(second); // dropped: the first build holds the permit
    ASSERT_TRUE(Settle(window->PendingBuild()));
    // Extra frames give a postponed second build time to show up; the count of one then means that
    // it was dropped, not delayed.
    fx.Frames(2);
    // The second update is still recognised as a change; it is dropped at the build, not at the
    // comparison.
    EXPECT_EQ(Logged("URC changes detected"), 2);
    EXPECT_EQ(Logged("StreakWindow.CreateInterface:"), 1);
    EXPECT_EQ(window->ShownQuestConfig()->Quests[0]->QuestId(), "first");

    visibility.clear();
    window->Close();
    // The second close raises the visibility event again but must not repeat the command, hence
    // two false entries and one close.
    window->Close();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(visibility, (std::vector<bool>{false, false}));

    // The message center becoming visible closes an open window.
    engine::Object::DestroyImmediate(window->gameObject());
    // Open sets closes back to zero, so the one counted below comes from the message center and
    // not from the closes above.
    Open();
    VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager::BecameVisible->Raise();
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(Logged("NC visible; closing streak window"), 1);
}

TEST_F(StreakWindowTest, BannersAreBlockedWhileTheWindowIsEnabledWithAPolicy) {
    StreakWindow* unguarded = Open(); // no policy registered: nothing to tell, nothing fails
    // Disabled before the policy is registered, so this window adds nothing to the recorded calls.
    unguarded->gameObject()->SetActive(false);
    auto* policy = engine::GameObject::Create("Policy")->AddComponent<RecordingAdPolicy>();
    // Registered before the next Open, because the window tells the policy as it becomes enabled.
    VantorSDK::Scripts::General::RootSingleton::RegisterService<AdMediator::IGameConfiguration>(policy);
    StreakWindow* window = Open();
    using Calls = std::vector<std::pair<AdType, bool>>;
    EXPECT_EQ(policy->calls, (Calls{{AdType::Banner, true}}));
    window->gameObject()->SetActive(false);
    // Disabling lifts the block exactly once, and the earlier block is not repeated.
    EXPECT_EQ(policy->calls, (Calls{{AdType::Banner, true}, {AdType::Banner, false}}));
    VantorSDK::Scripts::General::RootSingleton::UnregisterService<AdMediator::IGameConfiguration>(policy);
}

TEST_F(StreakWindowTest, TheCollectionTimerLocksOnlyWhenThePointsCanBeCollected) {
    SetStreak(300, "2099-01-01T00:00:00Z"); // the server's time is ahead of the player's
    ASSERT_TRUE(Refresh());
    StreakWindow* window = Open();
    // The handler is called directly, as if the timer had run out early by the player's clock. The
    // 300 points are there but not collectable until 2099, so expiry alone must not lock the
    // window.
    window->OnCollectionTimerExpired();
    EXPECT_EQ(Logged("Collection timer expired, but player can't collect their streak points yet"), 1);
    EXPECT_FALSE(window->LockedUntilStreakPointsClaimed());
    EXPECT_TRUE(window->closeButton->gameObject()->activeSelf());

    // A rebuild sets no lock of its own, but a collection time already past ends the timer at once.
    fx.ClearLines();
    SetStreak(300, "2024-01-02T03:04:05Z");
    ASSERT_TRUE(Refresh());
    ASSERT_TRUE(Settle(window->PendingBuild()));
    // The timer needs a frame after the build to notice that its time is past.
    fx.Frame();
    EXPECT_EQ(Logged("Collection timer expired; player can now collect their streak points"), 1);
    // The same state as a first build with collectable points, but reached through the timer.
    EXPECT_TRUE(window->LockedUntilStreakPointsClaimed());
    EXPECT_TRUE(window->forcedCollectButton->gameObject()->activeSelf());
    EXPECT_FALSE(window->closeButton->gameObject()->activeSelf());
    EXPECT_TRUE(window->claimButton->Claimable());
}

TEST_F(StreakWindowTest, AStreakWithoutTiersEndsInTheAlertWhoseDismissalClosesTheWindow) {
    // Only the levels are emptied. The fetch still succeeds, and the trouble appears when the
    // window builds.
    urc["streakConfig"]["streakLevels"] = Json::array();
    ASSERT_TRUE(Refresh());
    // The build task settles here too: the failure is dealt with inside the build and ends in the
    // alert.
    StreakWindow* window = Open();
    EXPECT_EQ(Logged("StreakConfig is empty"), 1);
    auto alert = ShownAlert();
    // ASSERT, because the lines below dereference the alert.
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Title, "Oops!");
    EXPECT_EQ(alert->Message, "Something went wrong. Please try again later.");
    // The window stays open behind the alert; only the dismissal runs the close command.
    EXPECT_EQ(closes, 0);
    alert->Dismiss();
    EXPECT_EQ(closes, 1);
    // A failed build must not leave the close button disabled.
    EXPECT_TRUE(window->closeButton->button->interactable());
}

TEST_F(StreakWindowTest, TheSeenProgressCacheForgetsUnknownQuestsAndExpires) {
    StreakWindow::QuestProgressCache cache;
    // q1 appears twice, with progress 2 and then 3, to show which entry the cache keeps.
    SetQuests(Json::array({Quest("q1", 2, 5), Quest("q2", 4, 5), Quest("q1", 3, 5)}), kHour);
    auto config = QuestConfig::From(urc);
    auto unknown = VantorSDK::Scripts::Data::Model::IndividualQuestConfig::From(Quest("q9", 1, 5));
    EXPECT_EQ(cache.GetPreviouslySeenProgress(config->Quests[1].get()), 0); // empty and expired
    cache.RememberSeenProgress(config);
    EXPECT_FALSE(cache.IsExpired());
    EXPECT_EQ(cache.GetPreviouslySeenProgress(config->Quests[0].get()), 3); // the later entry of an id wins
    EXPECT_EQ(cache.GetPreviouslySeenProgress(config->Quests[1].get()), 4);
    EXPECT_EQ(cache.GetPreviouslySeenProgress(unknown.get()), 0);
    // A reset timer of zero makes the cache expired as soon as it is filled, so q1 answers 0
    // although progress 2 was just handed in.
    SetQuests(Json::array({Quest("q1", 2, 5)}), 0); // resets now
    cache.RememberSeenProgress(QuestConfig::From(urc));
    EXPECT_TRUE(cache.IsExpired());
    EXPECT_EQ(cache.GetPreviouslySeenProgress(config->Quests[0].get()), 0);
    EXPECT_THROW(cache.RememberSeenProgress(nullptr), rt::ArgumentNullException);
    // The cache is expired at this point, yet null still throws instead of answering 0: the
    // argument is checked before the expiry.
    EXPECT_THROW(cache.GetPreviouslySeenProgress(nullptr), rt::ArgumentNullException);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::UI
