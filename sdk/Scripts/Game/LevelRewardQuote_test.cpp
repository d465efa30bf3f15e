/*
 * These tests drive the reward quote inside a running display with a scripted backend, and judge
 * it by three outputs: the animator's "Appear" value, the label text and the logged lines. The
 * quote tests first call Start and wait for the quote fetched on enabling. They then hide it, so
 * that a later "Appear" of 1 can only come from the step under test. Quotes arrive either by
 * raising the config event directly or through backend replies, which can be held back to look at
 * the state in between. The last test places a slider by the state of the party-power panel.
 */
#include "sdk/Scripts/Game/LevelRewardQuote.h"

#include "engine/SceneManager.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Game/RewardDisplayBackendTest.h"
#include "sdk/Scripts/Game/SlideAnimation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Game;
using Data::UserDataManager;

namespace {

// The accessors read the live components on each call, so a RunUntil condition built on them sees
// the current frame's state.
class LevelRewardQuoteTest : public Game::testing::RewardDisplayBackendTest {
protected:
    LevelRewardQuote* Quote() const { return display.quote; }
    int Appear() const { return Quote()->_Animator->GetInteger(LevelRewardQuote::kAppearParameter); }
    std::string Text() const { return Quote()->_QuoteAmount->text(); }
    static std::shared_ptr<const Data::Model::UserRewardConfig> Config(int nextReward) {
        auto config = std::make_shared<Data::Model::UserRewardConfig>();
        config->NextReward = nextReward;
        config->IsSignedIn = true;
        return config;
    }
    // The quote's own behaviour on enabling and on scene loads: the shipped overlay, whose quote waits
    // for the points instead, with that one setting changed.
    void Start() {
        Game::testing::RewardDisplayOptions options;
        options.showOnSceneLoad = true;
        // The base name is needed: this Start hides the inherited one, so an unqualified call with
        // two arguments would not compile.
        RewardDisplayBackendTest::Start(true, options);
    }
    // Returns the manager so that a test can change the status again later.
    PlatformGameManager* Game(PlatformGameState status) {
        auto* game = engine::GameObject::Create("PlatformGameManager")->AddComponent<PlatformGameManager>();
        game->SetGameStatus(status);
        return game;
    }
};

TEST_F(LevelRewardQuoteTest, TheNextRewardShowsAsPlainDigitsAndOneValueIsNeverShownTwice) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; })); // the first quote, fetched when enabled
    EXPECT_EQ(Text(), "10");
    Quote()->HidePanel();
    // Raised without the backend, so the number is exactly known. 1500 must come out without a
    // thousands separator, although the placeholder text "0 000" has one.
    UserDataManager::UserRewardConfigUpdated->Raise(Config(1500));
    EXPECT_EQ(Text(), "1500");
    EXPECT_EQ(Appear(), 1);
    Quote()->HidePanel();
    fx.ClearLines();
    // The panel is hidden at this point, so the repeat is recognised by its value and not by the
    // quote still being up.
    UserDataManager::UserRewardConfigUpdated->Raise(Config(1500));
    EXPECT_EQ(Appear(), 0);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "not showing quote because it is same as the last quote"));
}

TEST_F(LevelRewardQuoteTest, EachRuleBeforeAQuoteStopsItWithItsLine) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; }));
    struct Case {
        const char* name;
        std::function<void(LevelRewardQuote&)> arrange;
        bool emptyConfig;
        const char* line; // empty: shown
    };
    // The two scene cases belong together: "dashboard" alone stops the quote, while adding the
    // loaded "first" lets it through, so one loaded scene from the list is enough.
    const Case cases[] = {
        {"empty", [](LevelRewardQuote&) {}, true, "LevelRewardQuote: OnUserRewardConfigUpdated() => NULL"},
        {"level complete", [](LevelRewardQuote&) { UserDataManager::OnLevelFetchReward->Raise(nullptr); }, false,
         "not showing quote because level is complete"},
        {"level complete, ignored",
         [](LevelRewardQuote& q) {
             // A null result will do, because the quote's handler ignores its argument and just
             // sets the level-completed flag.
             UserDataManager::OnLevelFetchReward->Raise(nullptr);
             q.IgnoreLevelComplete = true;
         },
         false, ""},
        {"other scene", [](LevelRewardQuote& q) { q.restrictToScenes = {"dashboard"}; }, false,
         "not showing quote because it is not allowed in the active scene(s)"},
        {"this scene", [](LevelRewardQuote& q) { q.restrictToScenes = {"dashboard", "first"}; }, false, ""},
        {"plain", [](LevelRewardQuote&) {}, false, ""},
    };
    // Each case takes a fresh number, from 101 to 106, so the rule against repeating the last
    // quote cannot be what stops it.
    int next = 100;
    for (const auto& c : cases) {
        // Undoes what the previous case left behind: the shown panel, the ignore setting, the
        // scene list and the completed flag. Without this a case could pass or fail because of its
        // predecessor.
        Quote()->HidePanel();
        Quote()->IgnoreLevelComplete = false;
        Quote()->restrictToScenes.clear();
        PlatformGameManager::OnGameLoaded->Raise(); // no level completed
        c.arrange(*Quote());
        fx.ClearLines();
        // A stopped quote must leave the old text in place as well as stay hidden, so the text is
        // kept for comparison.
        const std::string before = Text();
        ++next;
        UserDataManager::UserRewardConfigUpdated->Raise(c.emptyConfig ? nullptr : Config(next));
        const bool shown = *c.line == 0;
        EXPECT_EQ(Appear(), shown ? 1 : 0) << c.name;
        EXPECT_EQ(Text(), shown ? std::to_string(next) : before) << c.name;
        if (!shown) {
            EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line)) << c.name;
        }
    }
}

TEST_F(LevelRewardQuoteTest, ASignedOutPlayerNeverSeesTheQuote) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; }));
    Quote()->HidePanel();
    FirebaseScripts::FirebaseManager::Instance()->GetAuth()->SignOut();
    ASSERT_TRUE(RunUntil([&] { return !UserDataManager::Instance()->IsSignedIn(); }));
    fx.ClearLines();
    // Called directly, so the check does not depend on the quote still being subscribed after the
    // sign-out.
    Quote()->OnUserRewardConfigUpdated(Config(77));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "not showing quote because user is not signed in"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "LevelRewardQuote: user is not signed in, do not show"));
    EXPECT_EQ(Appear(), 0);
}

TEST_F(LevelRewardQuoteTest, AQuoteDueDuringTheLevelCallWaitsForTheEndOfThePointsAnimation) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; }));
    Game(PlatformGameState::Playing); // a won level leaves the game playing
    Quote()->HidePanel();
    auto reply = UrcReply(1040, 25);
    reply["pointsAwarded"] = 40;
    reply["celebrationLevel"] = 1;
    backend->SetReply("vantorsdk-levelComplete", reply);
    // Holding the reply keeps the level call in progress, which is the window in which the quote
    // has to be put off.
    backend->SetHold("vantorsdk-levelComplete", true);
    auto* udm = UserDataManager::Instance();
    udm->OnLevelPlayedWin();
    ASSERT_TRUE(RunUntil([&] { return udm->IsFetchingLevelComplete(); }));
    fx.ClearLines();
    UserDataManager::UserRewardConfigUpdated->Raise(Config(25));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "not showing quote because it will be shown at end of points animation"));
    EXPECT_EQ(Appear(), 0);
    // Already true while the reply is held: the flag marks the end of the level, not the arrival
    // of its reward.
    EXPECT_TRUE(Quote()->LevelCompleted());

    backend->SetHold("vantorsdk-levelComplete", false);
    backend->ReleaseHeld("vantorsdk-levelComplete");
    ASSERT_TRUE(RunUntil([&] { return display.points->CurrentLevelCompletedResult != nullptr; }));
    // The result has reached the points display, yet the quote still waits; having the data is not
    // the signal to show it.
    EXPECT_EQ(Appear(), 0);
    int pointsDone = 0;
    PointsAnimation::OnPointAnimationDone += [&] { ++pointsDone; };
    ASSERT_TRUE(RunUntil([&] { return pointsDone > 0; })); // the end of the points panel's clip
    // Waited for and not asserted at once, since the quote need not be up in the same frame as the
    // event. The completed flag has to be down again by then, or it would stop later quotes.
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; }));
    EXPECT_EQ(Text(), "25");
    EXPECT_FALSE(Quote()->LevelCompleted());
}

TEST_F(LevelRewardQuoteTest, AfterItsAppearAnimationTheQuoteHidesOnlyWhileThePlayerPlays) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; }));
    auto* game = Game(PlatformGameState::Pause);
    struct Case {
        PlatformGameState status;
        std::vector<std::string> restrict;
        int appear;
        const char* line;
    };
    // The last case uses Win, which is not playing, so its hide can only come from the scene
    // restriction.
    const Case cases[] = {
        {PlatformGameState::Pause, {}, 1, "LevelRewardQuote: CheckToHide() - Do not hide - User is not playing"},
        {PlatformGameState::Playing, {}, 0, "LevelRewardQuote: CheckToHide() - Hide - User is playing"},
        {PlatformGameState::Win, {"dashboard"}, 0, "LevelRewardQuote: CheckToHide() - Hide - no longer allowed in scene"},
    };
    for (const auto& c : cases) {
        // Hidden first, so that showing it plays the appear clip again.
        Quote()->HidePanel();
        // IsVisible follows the container's scale, which shrinks over several frames, so "Appear"
        // being 0 does not yet mean the panel is gone.
        ASSERT_TRUE(RunUntil([&] { return !Quote()->IsVisible(); })) << static_cast<int>(c.status);
        Quote()->restrictToScenes.clear();
        // Shown while still unrestricted; the status and the scene list change afterwards, so the
        // quote stops being allowed while it is already up.
        Quote()->ShowPanel();
        game->SetGameStatus(c.status);
        Quote()->restrictToScenes = c.restrict;
        fx.ClearLines();
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "LevelRewardQuote: OnAppearAnimationDone()"); }))
            << static_cast<int>(c.status); // the end of the appear clip
        // At 60 frames a second, 170 frames are about 2.83 s and 20 more make about 3.17 s, which
        // brackets the 3 second delay from both sides.
        fx.Frames(170); // 2.8 s
        EXPECT_EQ(Appear(), 1) << static_cast<int>(c.status);
        fx.Frames(20);
        EXPECT_EQ(Appear(), c.appear) << static_cast<int>(c.status);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line)) << static_cast<int>(c.status);
    }
    Quote()->restrictToScenes.clear();
    Quote()->ShowPanel();
    // Starting play hides the quote at once, with no frames run in between.
    PlatformGameManager::OnGameStart->Raise();
    EXPECT_EQ(Appear(), 0);
}

TEST_F(LevelRewardQuoteTest, AGameSceneLoadWakesAnInactiveQuoteWhichFetchesAndShows) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Appear() == 1; }));
    Quote()->HidePanel();
    Quote()->gameObject()->SetActive(false);
    backend->SetReply("vantorsdk-userRewardConfig", UrcReply(1000, 30));
    // Held so that the woken quote can be seen before its number arrives: placeholder text, and
    // not shown.
    backend->SetHold("vantorsdk-userRewardConfig", true);
    engine::SceneManager::RegisterScene("game", [](engine::Scene) {});
    // Additive loading keeps the current scene, and the inactive quote with it.
    engine::SceneManager::LoadScene("game", engine::LoadSceneMode::Additive);
    ASSERT_TRUE(RunUntil([&] { return Quote()->gameObject()->activeSelf(); }));
    EXPECT_EQ(Text(), "0 000");
    EXPECT_EQ(Appear(), 0);
    backend->SetHold("vantorsdk-userRewardConfig", false);
    ASSERT_TRUE(RunUntil([&] {
        backend->ReleaseHeld("vantorsdk-userRewardConfig");
        return Appear() == 1;
    }));
    EXPECT_EQ(Text(), "30");
}

TEST_F(LevelRewardQuoteTest, TheSliderSitsWhereThePartyPowerPanelLeavesRoom) {
    Start();
    auto* visible = engine::GameObject::Create("PartyPowerVisible")->transform();
    auto* notVisible = engine::GameObject::Create("PartyPowerNotVisible")->transform();
    auto* go = engine::GameObject::Create("Slider");
    // Inactive until both locations are set, so the component is never active without them.
    go->SetActive(false);
    auto* slider = go->AddComponent<SlideAnimation>();
    slider->partyPowerVisibleLocation = visible;
    slider->partyPowerNotVisibleLocation = notVisible;
    go->SetActive(true);
    int balance = 1000;
    // The order true, false, true covers a move in each direction, including the return to the
    // first location.
    for (bool partyPowerShown : {true, false, true}) {
        // An offset that placement has to clear; otherwise a zero position at the end would prove
        // nothing.
        go->transform()->SetLocalPosition({5, 5, 0});
        if (partyPowerShown) {
            // A won level's party-power panel reports itself shown as its clip starts: the slider follows.
            balance += 40;
            UserDataManager::OnLevelComplete->Raise(Result({.balance = balance}));
            ASSERT_TRUE(RunUntil([&] { return display.party->IsVisible(); }));
        } else {
            ASSERT_TRUE(RunUntil([&] { return !display.party->IsVisible(); })); // the panel's hide clip
            // Placed by hand here, whereas in the shown case the slider has to move without a call
            // from the test.
            slider->Place();
        }
        EXPECT_EQ(go->transform()->parent(), partyPowerShown ? visible : notVisible) << partyPowerShown;
        EXPECT_EQ(go->transform()->localPosition(), engine::Vector3::zero()) << partyPowerShown;
    }
}

} // namespace
