#include "app/DevelopmentSession.h"

#include "app/DevelopmentSettings.h"
#include "app/GameScene.h"
#include "app/LoopReport.h"
#include "app/MediaHost.h"
#include "app/Wiring.h"
#include "sdk/Scripts/Game/RewardDisplayTemplate.h"
#include "sdk/Scripts/UI/OverlayTemplates.h"
#include "app/scenes/SceneFlow.h"
#include "game/Templates/BoardTemplates.h"
#include "game/Templates/EffectTemplates.h"
#include "game/Templates/ObstacleTemplates.h"
#include "game/Templates/PopupTemplates.h"
#include "game/Templates/TargetTemplates.h"
#include "engine/Application.h"
#include "engine/Prefab.h"
#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "engine/testing/ImageFixtures.h"
#include "platform/addressables/Addressables.h"
#include "platform/android/AndroidNative.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/Prefabs.h"
#include "platform/backend/ScriptedBackend.h"
#include "platform/backend/DevelopmentBackend.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/notifications/LocalNotifications.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using VantorSDK::Scripts::Data::UserDataManager;

namespace {
constexpr const char* kPlayerPassword = "Road-test-password-1";

// The whole road of a finished level: the SDK's start-up, the gateway and the development backend.
class DevelopmentRoadTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        platform::deployment::DeploymentSettings::ResetForTesting();
        // The analytics records are the process's: tests run before this one in the same binary filled them.
        platform::backend::FirebaseAnalytics::ResetForTesting();
        backendFolder = fx.DataPath() / "backend";
        fx.WriteResource("VantorSDK_version.json", R"({"SDKversion": "0.1.0", "buildNumber": 1})");
        fx.WriteResource("SharedSDK_version.json", R"({"SDKversion": "0.1.0", "buildNumber": 1})");
        // The development media: two avatar pictures served on 127.0.0.1.
        auto media = fx.DataPath() / "media-host";
        std::filesystem::create_directories(media / "Avatars" / "Animals");
        std::filesystem::create_directories(media / "Avatars" / "Shapes");
        std::ofstream(media / "Avatars" / "Animals" / "a.png", std::ios::binary) << engine::testing::EncodePng(5, 4);
        std::ofstream(media / "Avatars" / "Shapes" / "b.jpg", std::ios::binary) << engine::testing::EncodeJpeg(8, 8);
        host = std::make_unique<app::MediaHost>(media);
        host->Start();
        // The program's own frame-loop switches and addressable catalogue.
        std::filesystem::copy_file(std::filesystem::path(TESSARY_SOURCE_DIR) / "assets/Resources/Player Loop Config.json",
                                   fx.ResourcesPath() / "Player Loop Config.json");
        // The game's settings and target kinds, the streak theme, and the levels the road plays.
        const auto resources = std::filesystem::path(TESSARY_SOURCE_DIR) / "assets/Resources";
        for (const char* folder : {"Settings", "Targets", "Streak"})
            std::filesystem::copy(resources / folder, fx.ResourcesPath() / folder, std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(fx.ResourcesPath() / "Levels");
        for (const char* level : {"Level_1.json", "Level_2.json", "Level_3.json"})
            std::filesystem::copy_file(resources / "Levels" / level, fx.ResourcesPath() / "Levels" / level);
        // The overlay the streak window's redirect covers the dashboard with.
        std::filesystem::copy_file(resources / "Blocking Overlay.json", fx.ResourcesPath() / "Blocking Overlay.json");
        platform::addressables::Addressables::ResetForTesting();
    }
    void TearDown() override {
        // The engine closes its connections first, so that the host stops at once.
        fx.Shutdown();
        host.reset();
        platform::backend::FirebaseApp::ResetForTesting();
        platform::deployment::DeploymentSettings::ResetForTesting();
        platform::addressables::Addressables::ResetForTesting();
    }
    bool Logged(const std::string& text) const {
        for (const auto& line : fx.Messages())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // One run of the program: a backend on the shared folder, an engine, the session until it is done.
    using Backend = platform::backend::DevelopmentBackend;
    using BackendMaker = std::function<std::shared_ptr<Backend>(Backend::Options)>;
    app::DevelopmentSession::Outcome RunSession(bool restart, std::function<void()> afterBoot = {},
                                                BackendMaker make = {}, bool signIn = true) {
        platform::backend::FirebaseApp::ResetForTesting();
        app::DevelopmentSettings settings;
        settings.rules.PointsPerLevel = 10;
        if (maxPartyPower) settings.rules.MaxPartyPower = *maxPartyPower;
        settings.rules.Quests = quests;
        auto options = settings.BackendOptions(backendFolder, *platform::deployment::DeploymentSettings::Current(),
                                               std::make_shared<platform::signin::ProviderTokenMinter>());
        options.Avatars = host->Avatars();
        options.Rules.MinimumAppVersion = minimumAppVersion;
        backend = make ? make(options) : std::make_shared<Backend>(options);
        if (restart) fx.Shutdown();
        fx.Create();
        // Wired as the program wires its engine, the session placed in the splash as the program places it.
        const bool signInNow = signIn;
        app::Wire(fx.engine(), {.backend = backend, .physicalDevice = true, .placeSession = [this, signInNow] {
            session = engine::GameObject::Create("session")->AddComponent<app::DevelopmentSession>();
            session->email = playerEmail;
            session->password = kPlayerPassword;
            session->quitWhenDone = false;
            session->signIn = signInNow;
            session->accountFlow = accountFlow;
            session->claimStreak = claimStreak;
            session->streakWindow = streakWindow;
            session->claimQuest = claimQuest;
            session->newEmail = newEmail;
            session->cashOutEmail = cashOutEmail;
            session->cashOutPlatform = cashOutPlatform;
            session->cashOutWallet = cashOutWallet;
            session->cancelCashOut = cancelCashOut;
            session->latestMail = [mailer = backend](const std::string& to, std::int64_t after) { return mailer->Mailbox().Latest(to, after); };
        }});
        fx.engine().Boot("splash");
        // Statics start afresh at every boot: listeners subscribe after it, before the first frame.
        if (afterBoot) afterBoot();
        // The avatar comes over the loopback network; each frame of the fixed step waits for the transfer
        // in flight, so the session takes the same frames however long the machine takes (its own steps
        // give up after their frame limits).
        EXPECT_TRUE(fx.RunUntil([this] { return session && session->Finished(); }, 20000));
        return session ? session->Result() : app::DevelopmentSession::Outcome{};
    }

    std::string minimumAppVersion = "0.0.0";
    std::string playerEmail = "road@tessary.test";
    app::DevelopmentSession::AccountFlow accountFlow = app::DevelopmentSession::AccountFlow::None;
    std::string newEmail;
    std::string cashOutEmail;
    std::string cashOutPlatform;
    std::string cashOutWallet;
    bool cancelCashOut = false;
    std::optional<int> maxPartyPower;
    bool claimStreak = false;
    bool streakWindow = false;
    std::string claimQuest;
    std::vector<platform::backend::DevelopmentBackend::GameRules::Quest> quests;
    std::filesystem::path backendFolder;
    std::unique_ptr<app::MediaHost> host;
    std::shared_ptr<platform::backend::DevelopmentBackend> backend;
    engine::Ref<app::DevelopmentSession> session;
};

} // namespace

// The program's wiring registers every template its screens and the game's components spawn (the
// boosters' effects once were missing, and a hammer logged an error in the program only), and refuses to
// wire without a backend.
TEST(WiringTest, TheProgramsWiringRegistersEveryTemplateItsScreensAndTheGameSpawn) {
    using Tessary::Scripts::Boosts::BoostButton;
    using Tessary::Templates::EffectTemplates;
    using Tessary::Templates::ObstacleTemplates;
    using Tessary::Templates::TargetTemplates;
    engine::testing::EngineFixture fx;
    fx.Create();
    auto backend = std::make_shared<platform::backend::ScriptedBackend>();
    EXPECT_THROW(app::Wire(fx.engine(), {}), rt::ArgumentNullException);
    app::Wiring wiring;
    wiring.backend = backend;
    app::Wire(fx.engine(), wiring);
    for (const char* name : {Tessary::Templates::BoardTemplates::kBlock, BoostButton::kHammerEffect, BoostButton::kTorpedo,
                             BoostButton::kPot, ObstacleTemplates::kBox, EffectTemplates::kRocketEffect,
                             Tessary::Templates::kPlayPopup, TargetTemplates::kTargetWidget, ::Constants::Prefabs::ALERT,
                             VantorSDK::Scripts::Game::kRewardDisplayTemplate, VantorSDK::Scripts::UI::kLoadingOverlayTemplate})
        EXPECT_TRUE(engine::Prefab::IsRegistered(name)) << name;
    platform::backend::FirebaseApp::ResetForTesting();
}

TEST_F(DevelopmentRoadTest, AWonLevelEarnsPointsThatTheNextRunStillSees) {
    std::vector<std::string> events;
    UserDataManager::LevelCompletedEvent fetchReward([&](UserDataManager::LevelCompletedResultPtr r) {
        events.push_back(r ? "fetch-reward(result)" : "fetch-reward");
    });
    UserDataManager::LevelCompletedEvent complete([&](UserDataManager::LevelCompletedResultPtr r) {
        events.push_back(r ? "complete(" + std::to_string(r->PointsAwarded) + ")" : "complete(null)");
    });
    UserDataManager::UserRewardConfigEvent updated([&](UserDataManager::UserRewardConfigPtr c) {
        events.push_back(c ? "updated(" + std::to_string(c->VantorPoints) + ")" : "updated(null)");
    });
    auto first = RunSession(false, [&] {
        UserDataManager::OnLevelFetchReward += fetchReward;
        UserDataManager::OnLevelComplete += complete;
        UserDataManager::UserRewardConfigUpdated += updated;
    });
    UserDataManager::OnLevelFetchReward -= fetchReward;
    UserDataManager::OnLevelComplete -= complete;
    UserDataManager::UserRewardConfigUpdated -= updated;
    // The fetch before the level, then the level's own three events in their order.
    auto start = std::find(events.begin(), events.end(), "fetch-reward");
    ASSERT_GE(events.end() - start, 4);
    EXPECT_EQ(std::vector<std::string>(start, start + 4),
              (std::vector<std::string>{"fetch-reward", "complete(10)", "updated(10)",
                                        // the dashboard's fetch when the player is back on it
                                        "updated(10)"}));
    // Then only the fetches of the profile's edit window, on this first run.
    EXPECT_EQ(std::count(start + 4, events.end(), "updated(10)"), events.end() - start - 4);
    // Signed out: the dashboard's fetch, and the advert mediator's as it starts; signed in before the level,
    // the follow reward's check of a pending reward and of the network to offer.
    EXPECT_EQ(std::count(events.begin(), start, "updated(0)"), 4);

    ASSERT_EQ(first.error, "");
    ASSERT_TRUE(first.pointsBefore && first.pointsAfter && first.pointsAwarded && first.level);
    EXPECT_EQ(*first.pointsBefore, 0);
    EXPECT_EQ(*first.pointsAwarded, 10);
    EXPECT_EQ(*first.pointsAfter, 10);
    EXPECT_EQ(*first.level, 1);
    // Played by taps to a win: moves spent, the rest left to the cascade, a score.
    EXPECT_TRUE(first.won);
    EXPECT_GT(first.moves, 0);
    EXPECT_EQ(first.moves + first.movesLeft, 20);
    EXPECT_GT(first.score, 0);
    // Into the game through "loading" and back the same way.
    const std::vector<std::string> road = {"splash", "loading", "dashboard", "loading", "game", "loading", "dashboard"};
    EXPECT_EQ(first.scenes, road);
    // The first run shows the terms popup and the session agrees; the agreement stays for the next run.
    EXPECT_TRUE(first.agreedToTerms);
    EXPECT_TRUE(Logged("FirstOpenTermsHandler: OnAgreeButtonPressed()"));
    // The loading screen's advert step once the game scene is active: the local advert SDK's rewarded
    // advert is watched, then play goes on.
    EXPECT_EQ(first.advertSteps, std::vector<std::string>{"game: Rewarded advert (LocalNetwork), play goes on"});

    // The level's reward display, from the party-power panel to the slide-out, in the game's overlay,
    // with the level's streak points counted in the streak-point panel.
    const std::vector<std::string> shown = {"party power: 5/5 before the level",
                                            "party power: 4/5 after it",
                                            "streak points: slid in at 0",
                                            "points: slid in",
                                            "points panel: trigger \"Points Animation - Appear [Default]\"",
                                            "points: 10 before the multiplier, 10 after it (1x)",
                                            "tier 1",
                                            "balance: counting up from 0",
                                            "coins: 25% landed",
                                            "coins: 50% landed",
                                            "coins: 75% landed",
                                            "coins: 100% landed",
                                            "balance: 0 -> 10",
                                            "coins: the effect has finished",
                                            "next reward quoted: 10",
                                            "streak points: slid out at 10",
                                            "points: slid out",
                                            "quote hidden"};
    EXPECT_EQ(first.rewardDisplay, shown);

    // The first run of the folder signs up through the sign-in view, the next one logs in there.
    EXPECT_TRUE(Logged("pressed the dashboard's sign-in button"));
    EXPECT_TRUE(Logged("sign-in view: no account for the address yet, signing up"));
    EXPECT_FALSE(Logged("sign-in view: the address has an account, logging in"));
    // The password the player typed shows in no line and no analytics event.
    EXPECT_FALSE(Logged(kPlayerPassword));
    for (const auto& record : platform::backend::FirebaseAnalytics::Records())
        for (const auto& p : record.Parameters)
            if (const auto* text = std::get_if<std::string>(&p.Value)) {
                EXPECT_EQ(text->find(kPlayerPassword), std::string::npos) << *text;
            }
    fx.ClearLines();
    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    EXPECT_TRUE(Logged("sign-in view: the address has an account, logging in"));
    EXPECT_FALSE(Logged("signing up"));
    EXPECT_EQ(*second.pointsBefore, 10);
    EXPECT_EQ(*second.pointsAfter, 20);
    // What the dashboard showed: signed out until the player signed in through the view; then 0 before
    // the first level, 10 after it and before the second, 20 after; the streak-point panel with them,
    // each paid level's 10 streak points collectable at once.
    const std::string signedOut = "signed out, multiplier none, cash-out sign in, play button watch advert, notifications 1";
    const std::string layout = "signed in, points {}, party power {}, multiplier none, cash-out not enough points, "
                              "play button watch advert, notifications 1, 2, streak Starter, {} streak points, {}";
    auto firstSignedIn = [&](const std::vector<std::string>& lines) {
        auto it = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return rt::StartsWith(l, "signed in"); });
        return it == lines.end() ? std::string() : *it;
    };
    EXPECT_EQ(first.dashboard.front(), signedOut);
    EXPECT_EQ(firstSignedIn(first.dashboard), fmt::format(fmt::runtime(layout), 0, "5/5", 0, "not collectable yet"));
    EXPECT_EQ(first.dashboard.back(), fmt::format(fmt::runtime(layout), 10, "4/5", 10, "collectable now"));
    EXPECT_EQ(second.dashboard.front(), signedOut);
    EXPECT_EQ(firstSignedIn(second.dashboard), fmt::format(fmt::runtime(layout), 10, "4/5", 10, "collectable now"));
    EXPECT_EQ(second.dashboard.back(), fmt::format(fmt::runtime(layout), 20, "3/5", 20, "collectable now"));
    EXPECT_EQ(*second.level, 2); // the won level advanced the displayed one
    EXPECT_EQ(second.scenes, road);
    EXPECT_FALSE(second.agreedToTerms); // straight on past the splash
    ASSERT_FALSE(second.rewardDisplay.empty());
    EXPECT_EQ(second.rewardDisplay.front(), "party power: 4/5 before the level");
}

// The streak points of the won level are collected from the dashboard's panel through the streak window:
// counted into the balance once, and the next run's window follows the interval that then starts.
TEST_F(DevelopmentRoadTest, TheStreakPointsAreCollectedFromTheDashboardPanelOncePerInterval) {
    claimStreak = true;
    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    EXPECT_TRUE(Logged("streak window opened: the claim button is claimable"));
    EXPECT_TRUE(Logged("streak points claimed: the balance counted from 10 to 20 (10 collected)"));
    ASSERT_FALSE(first.dashboard.empty());
    EXPECT_NE(first.dashboard.back().find("points 20, "), std::string::npos) << first.dashboard.back();
    EXPECT_NE(first.dashboard.back().find("streak Starter, 0 streak points, not collectable yet"), std::string::npos);

    fx.ClearLines();
    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    EXPECT_EQ(*second.pointsAfter, 30);
    EXPECT_TRUE(Logged("streak window opened: the claim button is not claimable"));
    EXPECT_TRUE(Logged("streak points claim: refused before asking, the padlock jiggles"));
    EXPECT_NE(second.dashboard.back().find("10 streak points, not collectable yet"), std::string::npos) << second.dashboard.back();
}

// The streak window read after the first won level: the ladder of the development tiers (0, 5 and 15
// tokens), the jar's one token, the lock of collectable points, which the session then collects.
TEST_F(DevelopmentRoadTest, TheStreakWindowShowsItsLadderAndCollectsWhenItsLockAsks) {
    streakWindow = true;
    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    EXPECT_TRUE(Logged("streak window: badges at -400 -133 400 (hidden: 0), bar 0.07, tier 0 highlighted"));
    EXPECT_TRUE(Logged("streak window: jar 1 tokens, 10 streak points"));
    EXPECT_TRUE(Logged("streak window: locked until the streak points are collected: yes, until the quests are claimed: no"));
    EXPECT_TRUE(Logged("streak window: next collection in "));
    EXPECT_TRUE(Logged("streak points claimed: the balance counted from 10 to 20 (10 collected)"));
    EXPECT_TRUE(Logged("streak window closed with its close button"));
    // The won level's streak points counted in the game scene's panel.
    EXPECT_TRUE(Logged("streak points: slid in at 0"));
    EXPECT_TRUE(Logged("streak points: slid out at 10"));
}

// The quest cards after the first won level, in order with their buttons; claiming all of them pays each
// reward once, into the jar and the next configuration.
TEST_F(DevelopmentRoadTest, TheStreakWindowListsTheQuestsAndClaimsTheCompleteOnesOnce) {
    using Quest = platform::backend::DevelopmentBackend::GameRules::Quest;
    quests = {Quest{"win-3", "PLAY_ANY_GAME", "Win 3 levels", 3, "PLAYER_POINTS", 50, "", "", ""},
              Quest{"win-1", "PLAY_ANY_GAME", "Win a level", 1, "STREAK_TOKENS", 2, "", "", ""},
              Quest{"visit", "LAUNCH_URL", "Visit", 1, "PLAYER_POINTS", 7, "", "", "https://vantor.example/q"}};
    streakWindow = true;
    claimQuest = "all";
    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    // Equal progress: the smaller requirement first. The window is locked until the quests are claimed, so
    // "Play" takes no press.
    EXPECT_TRUE(Logged("streak window: quest 1 win-1: Win a level 1/1, 2 StreakTokens [Claim]"));
    EXPECT_TRUE(Logged("streak window: quest 2 visit: Visit 1/1, 7 PlayerPoints [Claim]"));
    EXPECT_TRUE(Logged("streak window: quest 3 win-3: Win 3 levels 1/3, 50 PlayerPoints [Play (locked)]"));
    EXPECT_TRUE(Logged("quest claimed: win-1, 2 StreakTokens"));
    EXPECT_TRUE(Logged("quest claimed: visit, 7 PlayerPoints"));
    EXPECT_FALSE(Logged("quest claim win-3"));
    // The tokens fly into the jar; the level's 10 points, its 10 collected streak points and the quest's 7.
    EXPECT_TRUE(Logged("quest rewards: 1 arrived in the jar, which holds 3 tokens"));
    EXPECT_TRUE(Logged("quest rewards: the balance is 27 points, 0 streak points, 3 tokens"));

    // The next run asks again: the claimed quests stay claimed and nothing is paid twice.
    claimQuest = "visit";
    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    EXPECT_TRUE(Logged("streak window: quest 1 win-3: Win 3 levels 2/3, 50 PlayerPoints [Play]"));
    EXPECT_TRUE(Logged("streak window: quest 3 visit: Visit 1/1, 7 PlayerPoints [Claimed (locked)]"));
    EXPECT_TRUE(Logged("quest claim visit: not pressed, the quest is claimed"));
    EXPECT_TRUE(Logged("quest rewards: the balance is 37 points, 10 streak points, 4 tokens"));
}

TEST_F(DevelopmentRoadTest, WithoutSigningInTheDashboardShowsTheSignedOutLayout) {
    auto outcome = RunSession(false, {}, {}, false);
    ASSERT_EQ(outcome.error, "");
    ASSERT_FALSE(outcome.dashboard.empty());
    EXPECT_EQ(outcome.dashboard.back(),
              "signed out, multiplier none, cash-out sign in, play button watch advert, notifications 1");
    EXPECT_FALSE(outcome.pointsBefore.has_value());
}

// Once the period's party power is used up the dashboard locks Play until the period ends; the run
// reports the countdown and still ends well.
TEST_F(DevelopmentRoadTest, APeriodWithoutPartyPowerLeftLocksPlayAndStillEndsTheRunWell) {
    maxPartyPower = 1;
    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    EXPECT_EQ(*first.pointsAwarded, 10);
    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    ASSERT_TRUE(second.playLocked.has_value());
    EXPECT_FALSE(second.playLocked->empty());
    EXPECT_FALSE(second.pointsAwarded.has_value());
    EXPECT_EQ(*second.pointsBefore, 10);
    EXPECT_EQ(second.scenes.back(), "dashboard");
    // Every line of a locked dashboard names its countdown, the one after the level that used the period up
    // included.
    ASSERT_FALSE(first.dashboard.empty());
    EXPECT_NE(first.dashboard.back().find("(locked for "), std::string::npos) << first.dashboard.back();
    for (const auto* run : {&first, &second})
        for (const auto& line : run->dashboard) EXPECT_EQ(line.find("(locked for )"), std::string::npos) << line;
}

// A range of levels: after a won level below the last the win menu's Next plays the next one in a fresh
// game scene, through the advert gate; with the period's maximum reached Next leads to the dashboard.
TEST_F(DevelopmentRoadTest, ARangeGoesOnThroughNextUntilItsLastLevelOrThePeriodsMaximum) {
    struct Case {
        const char* name;
        int maxPartyPower;
        std::vector<int> played;
        std::vector<std::string> scenes;
        int pointsAfter;
        const char* closing;
    };
    for (const Case& c : {Case{"range of two", 5, {1, 2},
                               {"splash", "loading", "dashboard", "loading", "game", "game", "loading", "dashboard"}, 20,
                               "levels played: 2, won 2, lost 0"},
                          Case{"period maximum after the first", 1, {1},
                               {"splash", "loading", "dashboard", "loading", "game", "loading", "dashboard"}, 10,
                               "levels played: 1, won 1, lost 0"}}) {
        SCOPED_TRACE(c.name);
        // A fresh player for each case.
        backendFolder = fx.DataPath() / ("backend " + std::string(c.name));
        maxPartyPower = c.maxPartyPower;
        auto outcome = RunSession(c.maxPartyPower == 1, [this] {
            session->playLevel = 1;
            session->lastLevel = 2;
        });
        ASSERT_EQ(outcome.error, "");
        EXPECT_EQ(outcome.levelsPlayed, c.played);
        EXPECT_EQ(outcome.scenes, c.scenes);
        ASSERT_TRUE(outcome.pointsAfter);
        EXPECT_EQ(*outcome.pointsAfter, c.pointsAfter);
        EXPECT_EQ(Logged("the period's maximum is reached: Next led back to the dashboard"), c.played.size() == 1);
        // One line per level with its moves left, score, stars and outcome, and the closing count.
        for (int level : c.played) {
            const std::string line = "played level " + std::to_string(level) + ": won after ";
            EXPECT_TRUE(Logged(line)) << line;
        }
        EXPECT_TRUE(Logged(" moves left, score ")) << "the line of a level names its moves left and score";
        EXPECT_TRUE(Logged(c.closing)) << c.closing;
        EXPECT_EQ(outcome.levelsWon, static_cast<int>(c.played.size()));
    }
}

// The first run registers the profile from the dashboard header with the first avatar; later runs show
// it from the store, its picture from the cache.
TEST_F(DevelopmentRoadTest, TheFirstRunRegistersTheProfileAndLaterRunsShowItsPictureFromTheCache) {
    ASSERT_EQ(host->Avatars().size(), 2u);
    EXPECT_EQ(host->Avatars().front().Category, "Animals");

    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    EXPECT_TRUE(Logged("no profile yet: editing it from the dashboard header"));
    EXPECT_TRUE(Logged("profile header: @tessary_player, Tessary Player, avatar 5 x 4 pixels"));
    ASSERT_TRUE(first.avatarWidth && first.avatarHeight);
    EXPECT_EQ(*first.avatarWidth, 5);
    EXPECT_EQ(*first.avatarHeight, 4);
    // Each picture of the catalogue once (the edit window lists them all), named by the digest of its
    // bytes under <data>/__cache.
    EXPECT_EQ(host->ServedCount(), 2);
    const std::string cached = rt::ToUpperInvariant(host->Avatars().front().Hash) + ".png";
    EXPECT_TRUE(std::filesystem::exists(fx.DataPath() / "__cache" / cached));

    fx.ClearLines();
    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    EXPECT_FALSE(Logged("no profile yet"));
    EXPECT_TRUE(Logged("profile header: @tessary_player, Tessary Player, avatar 5 x 4 pixels"));
    EXPECT_EQ(host->ServedCount(), 2); // no request the second time

    // Damaged bytes in the cache: the picture is fetched again.
    std::ofstream(fx.DataPath() / "__cache" / cached, std::ios::trunc) << "not a picture";
    auto third = RunSession(true);
    ASSERT_EQ(third.error, "");
    EXPECT_EQ(*third.avatarWidth, 5);
    EXPECT_EQ(host->ServedCount(), 3);
}

TEST_F(DevelopmentRoadTest, TheStartUpTrimsTheFrameLoopAndFetchesTheBootGroupOnce) {
    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    auto loop = app::DescribeLoopRewrite();
    ASSERT_FALSE(loop.empty());
    EXPECT_EQ(loop[0], "frame loop rewritten: 18 engine systems removed, 4 SDK systems inserted");
    EXPECT_TRUE(Logged("must download 1572864 bytes for boot"));
    EXPECT_FALSE(Logged("failed to"));
    EXPECT_TRUE(Logged("App Requires upgrade? False"));
    EXPECT_FALSE(first.upgradeRequired);

    fx.ClearLines();
    auto second = RunSession(true);
    ASSERT_EQ(second.error, "");
    EXPECT_TRUE(Logged("boot assets cached, skipping download"));
    EXPECT_FALSE(Logged("must download"));
}

TEST_F(DevelopmentRoadTest, AnOutdatedVersionIsBlockedAndTheAlertsButtonQuitsToTheStorePage) {
    minimumAppVersion = "99.0.0";
    auto outcome = RunSession(false);
    EXPECT_TRUE(outcome.upgradeRequired);
    EXPECT_TRUE(fx.engine().HasQuit());
    EXPECT_TRUE(Logged("App Requires upgrade? True"));
    EXPECT_EQ(engine::Application::openedURLs(),
              std::vector<std::string>{VantorSDK::Scripts::Data::GameConfig::RateURL()});
}

// The backend reads the client's own wall clock: a run whose clock is set years ahead is not stale.
TEST_F(DevelopmentRoadTest, ARunWhoseWallClockIsSetIsNotRefusedAsStale) {
    auto outcome = RunSession(false, [] {
        engine::WallClock::SetUtcNow(std::chrono::sys_days(std::chrono::year{2031} / 3 / 1) + std::chrono::hours(12));
    });
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(*outcome.pointsAwarded, 10);
}

namespace {
// A backend on a folder that another run shares: that run creates the same player just before this one.
class BackendWithAnotherRun : public platform::backend::DevelopmentBackend {
public:
    explicit BackendWithAnotherRun(Options options) : DevelopmentBackend(options), _other(options) {}
    rt::Task<Account> SignUp(std::string email, std::string password) override {
        _other.SignUp(email, password).GetResult();
        return DevelopmentBackend::SignUp(email, password);
    }

private:
    DevelopmentBackend _other;
};
} // namespace

TEST_F(DevelopmentRoadTest, TwoFirstRunsOnOneFolderPlayAsOnePlayer) {
    auto outcome = RunSession(false, {}, [](Backend::Options options) {
        return std::make_shared<BackendWithAnotherRun>(options);
    });
    ASSERT_EQ(outcome.error, "");
    EXPECT_EQ(*outcome.pointsAfter, 10);
    EXPECT_EQ(backend->Store().LoadUsers().size(), 1u);
}

// A session started in an engine whose player is already signed in (the long-session benchmark starts
// one per level) goes straight on to its level instead of waiting for a signed-out dashboard.
TEST_F(DevelopmentRoadTest, ASecondSessionInTheSameRunFindsThePlayerSignedInAndPlaysOn) {
    auto first = RunSession(false);
    ASSERT_EQ(first.error, "");
    ASSERT_TRUE(session);
    engine::Object::Destroy(session->gameObject());
    fx.engine().RunFrames(1);
    auto* next = engine::GameObject::Create("next session")->AddComponent<app::DevelopmentSession>();
    next->email = "road@tessary.test";
    next->password = kPlayerPassword;
    next->quitWhenDone = false;
    next->playLevel = next->lastLevel = 2;
    session = engine::Ref<app::DevelopmentSession>(next);
    ASSERT_TRUE(fx.RunUntil([this] { return session && session->Finished(); }, 20000));
    const auto second = session->Result();
    EXPECT_EQ(second.error, "");
    ASSERT_TRUE(second.pointsBefore && second.pointsAfter && second.level);
    EXPECT_EQ(*second.pointsBefore, 10);
    EXPECT_EQ(*second.level, 2);
    EXPECT_EQ(*second.pointsAfter, 20);
    EXPECT_TRUE(Logged("already signed in"));
}

// The account flows through the account view: an e-mail change confirmed with the codes mailed to both
// addresses (never shown), then the account's deletion with the code mailed to its new address, after
// which the next run signs up afresh. A change the backend refuses ends the run with the panel's error.
TEST_F(DevelopmentRoadTest, TheAccountFlowsChangeTheAddressWithBothCodesAndDeleteTheAccount) {
    using Flow = app::DevelopmentSession::AccountFlow;
    ASSERT_EQ(RunSession(false).error, "");
    const auto uid = backend->Store().LoadUsers().at(0).Uid;

    accountFlow = Flow::ChangeEmail;
    newEmail = playerEmail; // the player's own address is taken
    auto refused = RunSession(true);
    EXPECT_EQ(refused.error, "the e-mail change was refused: That email is already being used by a different account.");

    newEmail = "road.new@tessary.test";
    auto changed = RunSession(true);
    ASSERT_EQ(changed.error, "");
    EXPECT_TRUE(changed.levelsPlayed.empty());
    EXPECT_TRUE(Logged("code screen: typed the code mailed to road@tessary.test"));
    EXPECT_TRUE(Logged("code screen: typed the code mailed to road.new@tessary.test"));
    EXPECT_TRUE(Logged("the account's address is now road.new@tessary.test; TESSARY_DEV_USER_EMAIL=road.new@tessary.test"));
    auto user = backend->Store().LoadUser(uid);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Email, "road.new@tessary.test");

    playerEmail = "road.new@tessary.test";
    accountFlow = Flow::Delete;
    auto deleted = RunSession(true);
    ASSERT_EQ(deleted.error, "");
    EXPECT_TRUE(Logged("code screen: typed the code mailed to road.new@tessary.test"));
    EXPECT_TRUE(Logged("the account is deleted and the player signed out"));
    EXPECT_FALSE(backend->Store().LoadUser(uid));
    // No code of the run's mail shows in a line of the log (as a word of its own: a longer number such
    // as a time may hold the same digits).
    const auto mail = backend->Mailbox().Read();
    ASSERT_GE(mail.size(), 3u);
    auto word = [](const std::string& line, const std::string& code) {
        for (auto at = line.find(code); at != std::string::npos; at = line.find(code, at + 1)) {
            const bool before = at > 0 && std::isalnum(static_cast<unsigned char>(line[at - 1]));
            const bool after = at + code.size() < line.size() && std::isalnum(static_cast<unsigned char>(line[at + code.size()]));
            if (!before && !after) return true;
        }
        return false;
    };
    for (const auto& sent : mail) {
        if (!sent.Code) continue;
        for (const auto& line : fx.Messages()) EXPECT_FALSE(word(line, *sent.Code)) << line;
    }

    accountFlow = Flow::None;
    auto afresh = RunSession(true);
    ASSERT_EQ(afresh.error, "");
    EXPECT_TRUE(Logged("no account for the address yet, signing up"));
    EXPECT_EQ(*afresh.pointsBefore, 0);
}

// A cash-out through the dashboard's cash-out view on the development backend: the first one to an address
// waits for the code mailed there, spends the balance once and schedules the "cash out available"
// notification for the next allowed moment; once processed, a later run acknowledges it, and the run after
// that shows the countdown. Neither the address nor the code reaches a line of the log.
TEST_F(DevelopmentRoadTest, ACashOutWithItsCodeIsPaidOnceThenAcknowledgedAndCountedDown) {
    auto withMinimum = [](Backend::Options options) {
        options.Rules.MinCashoutPoints = 10;
        return std::make_shared<Backend>(options);
    };
    ASSERT_EQ(RunSession(false, {}, withMinimum).error, ""); // a level earns the 10 points
    cashOutEmail = "payout@tessary.test";
    fx.ClearLines();
    auto created = RunSession(true, {}, withMinimum);
    ASSERT_EQ(created.error, "");
    EXPECT_EQ(created.cashOutState, "created");
    EXPECT_EQ(created.pointsAfterCashOut, 0);
    ASSERT_TRUE(session);
    const auto uid = backend->Users().FindUserByEmail(playerEmail)->Uid;
    auto last = backend->Store().LoadLastCashout(uid);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Points, 10);
    EXPECT_EQ(last->Email, cashOutEmail);
    EXPECT_EQ(backend->Store().LoadBalance(uid)->Points, 0);
    // The notification fires when the next cash-out is allowed, a day after this one, in local time.
    const auto nextUtc = std::chrono::system_clock::time_point{} + std::chrono::milliseconds(last->CreatedAtMs) + std::chrono::hours(24);
    bool scheduled = false;
    for (const auto& pending : platform::notifications::LocalNotifications::Pending())
        if (pending.id == 3) {
            scheduled = true;
            EXPECT_EQ(pending.fireTimeLocal, nextUtc + engine::WallClock::LocalOffset());
        }
    EXPECT_TRUE(scheduled);
    const auto mail = backend->Mailbox().Latest(cashOutEmail);
    ASSERT_TRUE(mail && mail->Code);
    EXPECT_EQ(mail->Subject, "Confirm your Vantor cash out");
    for (const auto& line : fx.Messages()) {
        EXPECT_EQ(line.find(cashOutEmail), std::string::npos) << line;
        EXPECT_EQ(line.find(*mail->Code), std::string::npos) << line;
    }

    // Past its processing time the view shows it complete; its button acknowledges it (both calls).
    auto completed = RunSession(true, [] { engine::WallClock::SetUtcNow(std::chrono::system_clock::now() + std::chrono::minutes(2)); },
                                withMinimum);
    ASSERT_EQ(completed.error, "");
    EXPECT_EQ(completed.cashOutState, "complete");
    EXPECT_TRUE(Logged("cash-out: the next one is allowed in 23h 5"));
    EXPECT_TRUE(backend->Store().LoadLastCashout(uid)->Notified);
    auto counting = RunSession(true, [] { engine::WallClock::SetUtcNow(std::chrono::system_clock::now() + std::chrono::minutes(3)); },
                               withMinimum);
    ASSERT_EQ(counting.error, "");
    EXPECT_EQ(counting.cashOutState, "too soon");
    EXPECT_EQ(backend->Store().LoadBalance(uid)->Points, 0);
}

// A Lightning payout through the cash-out view: of the configured wallets only the installed whitelisted
// one is offered; after the code mailed to the address the pending payout's CONFIRM opens that wallet with
// the link, restricted to its package, and back in the app the view shows the payout pending. A later run
// cancels it and the points come back once: the run after that finds nothing to cancel. No line holds the link.
TEST_F(DevelopmentRoadTest, ALightningPayoutOpensTheWalletAndIsCancelledForOneRefund) {
    auto lightning = [](Backend::Options options) {
        options.Rules.MinCashoutPoints = 10;
        options.Rules.CashoutCurrencies.push_back({"sats", "Satoshis", "SATS", 0.2, 0});
        options.Rules.CashoutPlatforms.push_back({"Lightning", {"sats"}});
        options.Rules.LightningWalletWhitelist = {{"ember", true}, {"kite", false}};
        return std::make_shared<Backend>(options);
    };
    std::filesystem::copy_file(std::filesystem::path(TESSARY_SOURCE_DIR) / "assets/Resources/Lightning Wallets.json",
                               fx.ResourcesPath() / "Lightning Wallets.json");
    auto& device = *platform::android::AndroidNative::Host();
    struct Uninstall {
        ~Uninstall() { platform::android::AndroidNative::SetInstalledPackages({}); }
    } uninstall;
    // Harbor is installed but not whitelisted; Ember is whitelisted but not installed.
    device.SetInstalledPackages({"dev.tessary.wallets.harbor", "dev.tessary.wallets.kite"});
    ASSERT_EQ(RunSession(false, {}, lightning).error, ""); // a level earns the 10 points
    const auto uid = backend->Users().FindUserByEmail(playerEmail)->Uid;

    cashOutEmail = "payout@tessary.test";
    cashOutPlatform = "Lightning";
    const size_t opened = device.StartedViews().size();
    fx.ClearLines();
    auto paid = RunSession(true, {}, lightning);
    ASSERT_EQ(paid.error, "");
    EXPECT_EQ(paid.cashOutState, "pending lightning");
    EXPECT_EQ(paid.pointsAfterCashOut, 0);
    EXPECT_TRUE(Logged("cash-out: the Lightning wallets offered: Kite Wallet; choosing Kite Wallet"));
    EXPECT_EQ(paid.walletsOpened, std::vector<std::string>{"dev.tessary.wallets.kite"});
    auto last = backend->Store().LoadLastCashout(uid);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->WalletId, "kite");
    EXPECT_EQ(last->Points, 10);
    ASSERT_EQ(device.StartedViews().size(), opened + 1);
    EXPECT_EQ(device.StartedViews().back().url, "kite-wallet:" + last->Lnurl);
    EXPECT_EQ(backend->Store().LoadBalance(uid)->Points, 0);
    // Neither the link nor the address reaches a line of the run or an analytics record of it.
    auto linkFree = [&, address = cashOutEmail] {
        auto check = [&](const std::string& text) {
            EXPECT_EQ(rt::ToLowerInvariant(text).find("lnurl1"), std::string::npos) << text;
            EXPECT_EQ(text.find(address), std::string::npos) << text;
        };
        for (const auto& line : fx.Messages()) check(line);
        for (const auto& record : platform::backend::FirebaseAnalytics::Records()) {
            check(record.Value);
            for (const auto& parameter : record.Parameters)
                if (const auto* text = std::get_if<std::string>(&parameter.Value)) check(*text);
        }
    };
    linkFree();

    cashOutEmail.clear();
    cashOutPlatform.clear();
    cancelCashOut = true;
    fx.ClearLines();
    auto cancelled = RunSession(true, {}, lightning);
    ASSERT_EQ(cancelled.error, "");
    EXPECT_EQ(cancelled.cashOutState, "cancelled");
    EXPECT_TRUE(Logged("your 10 points have been refunded"));
    EXPECT_EQ(cancelled.pointsAfterCashOut, 10);
    EXPECT_EQ(backend->Store().LoadBalance(uid)->Points, 10);
    EXPECT_FALSE(backend->Store().LoadLastCashout(uid));
    linkFree();

    auto again = RunSession(true, {}, lightning);
    ASSERT_EQ(again.error, "");
    EXPECT_EQ(again.cashOutState, "available");
    EXPECT_TRUE(Logged("nothing to cancel"));
    EXPECT_EQ(backend->Store().LoadBalance(uid)->Points, 10);
}

TEST(SwipeOptionTest, NamedSwipesAndDragsOfADistanceOverSecondsAreReadAndAnythingElseRefused) {
    struct Case {
        const char* text;
        bool read;
        float dx;
        double seconds;
    };
    for (const Case& c : {Case{"next", true, -300, 0.1}, Case{"prev", true, 300, 0.1}, Case{"-150:0.2", true, -150, 0.2},
                          Case{"1100:0", true, 1100, 0}, Case{"-150", false, 0, 0}, Case{"-150:", false, 0, 0},
                          Case{"x:1", false, 0, 0}, Case{"10:11", false, 0, 0}, Case{"10:-1", false, 0, 0},
                          Case{"10:nan", false, 0, 0}, Case{"1e9:1", false, 0, 0}, Case{"10:1s", false, 0, 0}}) {
        SCOPED_TRACE(c.text);
        float dx = 0;
        double seconds = 0;
        EXPECT_EQ(app::DevelopmentSession::ParseSwipe(c.text, dx, seconds), c.read);
        if (!c.read) continue;
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(seconds, c.seconds);
    }
}
