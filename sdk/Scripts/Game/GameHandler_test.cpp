/*
 * Drives the game handler, the button manager and the early rating trigger through whole lifecycle
 * events against scripted backend replies. BootGame sets up a game scene, a loading scene and the
 * wired components, and has to run before a test uses the fixture's pointers. Tests then raise
 * events through the lifecycle object or call the handler directly, and judge the outcome by
 * PlayerPrefs, recorded analytics events, log lines and listener counts. Time moves when a test
 * asks for frames, so effects that need a frame are checked after one.
 */
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Dashboard/RateHandler.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/Game/ButtonManager.h"
#include "sdk/Scripts/Game/EarlyRatingRequestTrigger.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Dashboard::NotificationCenter::NotificationCenterPopups;
using Dashboard::PlayHandler;
using Dashboard::RateHandler;
using Data::GameConfig;
using Data::UserDataManager;
using engine::LogType;
using engine::PlayerPrefs;
using Game::ButtonManager;
using Game::EarlyRatingRequestTrigger;
using Game::GameHandler;
using Game::PlatformGameManager;
using Helper::DisplayLevelManager;
using platform::backend::FirebaseAnalytics;
using ::testing::ElementsAre;

namespace {

constexpr const char* kPlaySession = Constants::Prefs::PLAY_SESSION;

// A rate-condition controller that records what it is asked and says no.
class RecordingRateController : public engine::Component, public RateHandler::IRateConditionController {
public:
    // Keeps the context as a number so that the case table can compare it with plain integers. The
    // refusal lets a test see that the question was asked without a review request following from
    // it.
    bool CanUserRateGame(RateHandler::RateContext context) override {
        asked.push_back(static_cast<int>(context));
        return false;
    }
    std::vector<int> asked;
};

class GameHandlerTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    void SetUp() override {
        BackendTestFixture::SetUp();
        // The analytics records are read through static calls, so they are cleared here to keep
        // one test's events out of the next one's counts.
        FirebaseAnalytics::ResetForTesting();
    }
    // Boots with a small loading scene to go back through; the game objects sit in the first scene.
    void BootGame(bool ready = true) {
        platform::backend::FirebaseApp::Create(backend);
        fx.Create();
        VantorSDK::RegisterTemplates();
        engine::SceneManager::RegisterScene("game", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("loading", [](engine::Scene) { engine::GameObject::Create("Loading Marker"); });
        fx.Boot({}, "game");
        if (ready) {
            auto* manager = FirebaseScripts::FirebaseManager::Instance();
            UserDataManager::Instance();
            ASSERT_TRUE(RunUntil([&] { return manager->isReady; }));
        }
        lifecycle = engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
        play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
        auto* object = engine::GameObject::Create("Game Handler");
        // The object stays inactive until its references are set, so that Awake and OnEnable run
        // on a fully wired handler when it is switched on below.
        object->SetActive(false);
        handler = object->AddComponent<GameHandler>();
        auto* loader = object->AddComponent<platform::navigation::SceneLoader>();
        loader->sceneName = "loading";
        handler->LoadingScreen = loader;
        handler->playHandler = play;
        object->SetActive(true);
        GameConfig::NumLevels(); // the game's row, before a test changes a value
    }
    int Events(const std::string& name) const {
        // Adds 1 for each record whose name matches, as the comparison converts to 0 or 1.
        int n = 0;
        for (const auto& record : FirebaseAnalytics::Events()) n += record.Name == name;
        return n;
    }
    // The first parameter's name of the last event of that name.
    static std::string FirstParameterOf(const std::string& name) {
        // Later matches overwrite earlier ones, which is how the last one wins. Events without
        // parameters are passed over, and the result stays empty if none qualifies.
        std::string found;
        for (const auto& record : FirebaseAnalytics::Events())
            if (record.Name == name && !record.Parameters.empty()) found = record.Parameters.front().Name;
        return found;
    }
    // Counts lines and not occurrences: a line that holds the text twice adds 1.
    int LineCount(const std::string& text) const {
        int n = 0;
        for (const auto& line : fx.Messages())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
    bool LoadingOpen() const { return engine::SceneManager::GetSceneByName("loading").isLoaded(); }

    PlatformGameManager* lifecycle = nullptr;
    PlayHandler* play = nullptr;
    GameHandler* handler = nullptr;
};

} // namespace

// Runs three finished games on one booted scene. Stored values and the controller's record are
// reset for each row, so no row depends on the one before.
TEST_F(GameHandlerTest, FinishedLevelsAdvanceTheLevelOrTheWinsAndCountThePlaySession) {
    struct Case {
        const char* name;
        bool hasLevels;
        bool won;
        int level, wins, session;
        std::vector<int> ratingAsked;
    };
    // Each row starts at level 5 with 0 wins and 0 games. A win with levels gives level 6 and
    // leaves the wins at 0; a win without levels keeps level 5 and gives 1 win. The session is 1
    // in all three rows, since a loss counts as a game too. The 2 is the number recorded when a
    // win asks for a rating; a loss asks nothing.
    const Case cases[] = {
        {"won with levels", true, true, 6, 0, 1, {2}},
        {"lost", true, false, 5, 0, 1, {}},
        {"won without levels", false, true, 5, 1, 1, {2}},
    };
    BootGame();
    auto* controller = engine::GameObject::Create("Rate Rules")->AddComponent<RecordingRateController>();
    // Registered before the first win, so that the rating question goes to the recorder.
    General::RootSingleton::RegisterService<RateHandler::IRateConditionController>(controller);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameConfig::SetHasLevels(c.hasLevels);
        DisplayLevelManager::SetCurrentLevel(5);
        PlayerPrefs::SetInt(Constants::Prefs::GAME_NUM_WINS, 0);
        PlayerPrefs::SetInt(kPlaySession, 0);
        controller->asked.clear();
        if (c.won) {
            // A win needs both events: the level or win count hangs on the completion, the session
            // and the rating question on the win.
            lifecycle->GameComplete();
            lifecycle->GameWin();
        } else {
            lifecycle->GameLose();
        }
        EXPECT_EQ(DisplayLevelManager::currentLevel(), c.level);
        EXPECT_EQ(PlayerPrefs::GetInt(Constants::Prefs::GAME_NUM_WINS, 0), c.wins);
        EXPECT_EQ(PlayerPrefs::GetInt(kPlaySession, 0), c.session);
        EXPECT_EQ(controller->asked, c.ratingAsked);
    }
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameHandler: Play session is 1 games."));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameHandler: LevelComplete() => Doesn't Have Levels"));
}

TEST_F(GameHandlerTest, BackToDashboardReportsTheSessionOnceAndOpensLoadingOnce) {
    BootGame();
    int leaves = 0;
    PlatformGameManager::OnGameLeave += rt::Delegate<>([&] { ++leaves; });
    // Three games give the first call something to report. The second call stops at the returning
    // flag, which is why the leave, the event and the load each stay at one.
    PlayerPrefs::SetInt(kPlaySession, 3);
    handler->BackToDashboard();
    handler->BackToDashboard();
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "GameHandler: BackToDashboard() - Already returning to dashboard"));
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(Events("leave_game"), 1);
    EXPECT_EQ(FirstParameterOf("leave_game"), "play_session_signedout");
    // The default of -1 tells a stored 0 from a missing entry.
    EXPECT_EQ(PlayerPrefs::GetInt(kPlaySession, -1), 0);
    EXPECT_EQ(handler->LoadingScreen->LoadCount(), 1);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Loading scene: loading"));
    // The load request is counted at once, but the scene is looked for after a frame has passed.
    fx.Frame();
    EXPECT_TRUE(LoadingOpen());
}

TEST_F(GameHandlerTest, BackToDashboardWithNoGamesStillLoadsAndWithLoadingOpenDoesNothing) {
    BootGame();
    int leaves = 0;
    PlatformGameManager::OnGameLeave += rt::Delegate<>([&] { ++leaves; });
    // Loaded additively so that the handler's own scene stays open and the handler can be called.
    engine::SceneManager::LoadScene("loading", engine::LoadSceneMode::Additive);
    PlayerPrefs::SetInt(kPlaySession, 2);
    handler->BackToDashboard();
    EXPECT_EQ(leaves, 0);
    EXPECT_EQ(PlayerPrefs::GetInt(kPlaySession, 0), 2); // kept
    EXPECT_EQ(handler->LoadingScreen->LoadCount(), 0);
    // The refused call must not set the flag, or the second half of this test would end in the
    // already-returning warning.
    EXPECT_FALSE(handler->IsReturningToDashboard());

    engine::SceneManager::UnloadSceneAsync("loading");
    fx.Frame();
    // With 0 games the leave is still raised and the scene still loaded; just the analytics event
    // is left out.
    PlayerPrefs::SetInt(kPlaySession, 0);
    handler->BackToDashboard();
    EXPECT_EQ(leaves, 1);
    EXPECT_EQ(Events("leave_game"), 0);
    EXPECT_EQ(handler->LoadingScreen->LoadCount(), 1);
}

TEST_F(GameHandlerTest, KeepPlayingAtThePeriodMaximumGoesBackToTheDashboard) {
    // The replies are in place before the boot, so that each request the test causes finds its
    // answer. The level reply is the one that turns CanPlayAgain from true to false below.
    backend->SetReply("vantorsdk-userRewardConfig", Data::testing::UrcReply(100));
    backend->SetReply("vantorsdk-levelComplete", Data::testing::LevelReply(10, true, 110));
    backend->SetReply("termsAgreement", nlohmann::ordered_json{{"ok", true}});
    BootGame();
    AgreeToTerms();
    auto* udm = UserDataManager::Instance();
    SignIn(FirebaseScripts::FirebaseManager::Instance());
    ASSERT_TRUE(RunUntil([&] { return udm->IsSignedIn(); }));
    auto fetch = udm->GetUserRewardConfig();
    ASSERT_TRUE(Settle(fetch));
    EXPECT_TRUE(handler->CanPlayAgain()); // no level result yet
    lifecycle->GameComplete();
    lifecycle->GameWin();
    // The level result arrives some time after the win, so the test runs on until it is there
    // before asking CanPlayAgain again.
    ASSERT_TRUE(RunUntil([&] { return udm->GetLastLevelCompletedResult() != nullptr; }));
    EXPECT_FALSE(handler->CanPlayAgain());

    int stopMusic = 0, leaves = 0;
    PlatformGameManager::OnGameStopMusic += rt::Delegate<>([&] { ++stopMusic; });
    PlatformGameManager::OnGameLeave += rt::Delegate<>([&] { ++leaves; });
    lifecycle->GameContinue(); // the handler keeps playing on the continue
    EXPECT_TRUE(fx.HasLine(LogType::Log, "GameHandler: User has maxed out... Can't keep playing."));
    EXPECT_EQ(Events("max_loyalty_points"), 1);
    // The music stop belongs to the branch that goes on playing, so it must not be raised here.
    EXPECT_EQ(stopMusic, 0);
    EXPECT_EQ(leaves, 2); // before the continue and on the way back
    // Two leaves but one report: the session event is sent by BackToDashboard alone, and the win
    // above made the session greater than 0.
    EXPECT_EQ(Events("leave_game"), 1);
    EXPECT_EQ(FirstParameterOf("leave_game"), "play_session_signedin");
    EXPECT_TRUE(handler->IsReturningToDashboard());
    EXPECT_FALSE(fx.HasLine(LogType::Log, "PlayHandler: Call AdMediator to show ad."));
}

TEST_F(GameHandlerTest, KeepPlayingBehindAMessageCentrePopupStartsTheAdvertOnlyOnceThePopupsClose) {
    BootGame();
    auto* popups = NotificationCenterPopups::Instance();
    // Puts the popups into the displayed state first, so that KeepPlaying subscribes to their
    // closing and does not go straight to PrePlay.
    popups->BeginShowingPopUps();
    int stopMusic = 0;
    PlatformGameManager::OnGameStopMusic += rt::Delegate<>([&] { ++stopMusic; });
    handler->KeepPlaying();
    // The music stops right away, while the advert still waits for the popups.
    EXPECT_EQ(stopMusic, 1);
    EXPECT_EQ(LineCount("PlayHandler: Call AdMediator to show ad."), 0);
    handler->KeepPlaying(); // a second wait adds no second advert
    popups->EndShowingPopUps(true);
    EXPECT_EQ(LineCount("GameHandler: PrePlay()"), 1);
    EXPECT_EQ(LineCount("PlayHandler: Call AdMediator to show ad."), 1);
    popups->EndShowingPopUps(true); // no longer listening
    EXPECT_EQ(LineCount("GameHandler: PrePlay()"), 1);
}

TEST_F(GameHandlerTest, AHandlerLeftWhileWaitingForThePopupsIsNotCalledWhenTheyClose) {
    BootGame();
    auto* popups = NotificationCenterPopups::Instance();
    popups->BeginShowingPopUps();
    // Taken as a baseline, because other objects may listen to the same event.
    const size_t before = popups->AllPopUpsClosed.Count();
    handler->KeepPlaying();
    EXPECT_EQ(popups->AllPopUpsClosed.Count(), before + 1);
    // Destroys within the call, so the subscription count can be checked on the next line without
    // a frame between.
    engine::Object::DestroyImmediate(handler->gameObject());
    EXPECT_EQ(popups->AllPopUpsClosed.Count(), before);
    // Closing the popups now must reach no handler; the count above shows the removal, this shows
    // its effect.
    popups->EndShowingPopUps(true);
    EXPECT_EQ(LineCount("GameHandler: PrePlay()"), 0);
}

// Covers two overlapping five-second timers, with a popup closing in between.
TEST_F(GameHandlerTest, ButtonsComeBackFiveSecondsAfterLeavingAndAtOnceWhenThePopupCloses) {
    BootGame();
    auto* object = engine::GameObject::Create("Buttons");
    object->SetActive(false);
    auto* manager = object->AddComponent<ButtonManager>();
    auto* home = engine::GameObject::Create("Home")->AddComponent<engine::Button>();
    auto* again = engine::GameObject::Create("Again")->AddComponent<engine::Button>();
    manager->list[0] = home;
    manager->list[3] = again; // empty slots are skipped
    object->SetActive(true);
    // An eighth of a second is exact in binary, so 40 steps add up to exactly 5 s and the checks
    // on either side of the limit do not suffer from rounding.
    const double step = 0.125;
    // Buttons may already have been enabled at the start, so later counts are taken relative to
    // this one.
    const int enabledAtStart = LineCount("ButtonManager: EnableButtons()");

    lifecycle->GameLeave();
    EXPECT_FALSE(home->interactable());
    EXPECT_FALSE(again->interactable());
    fx.Frames(16, step); // 2 s
    PlayHandler::OnDismissPopup->Raise();
    EXPECT_TRUE(home->interactable());
    lifecycle->GameLeave(); // pressed again within the 5 s: a second scheduled enable
    EXPECT_FALSE(home->interactable());
    // 16 + 23 = 39 steps, or 4.875 s: the first timer is one step short, and the buttons disabled
    // by the second leave are still off.
    fx.Frames(23, step); // 4.875 s after the first leave
    EXPECT_FALSE(home->interactable());
    fx.Frames(1, step); // 5 s
    EXPECT_TRUE(home->interactable());
    // One enable came from the closing popup and one from the first timer. The second timer
    // started at 2 s and adds the third at 7 s, 16 steps after this point.
    EXPECT_EQ(LineCount("ButtonManager: EnableButtons()"), enabledAtStart + 2);
    fx.Frames(16, step); // 5 s after the second leave
    EXPECT_EQ(LineCount("ButtonManager: EnableButtons()"), enabledAtStart + 3);
    EXPECT_TRUE(again->interactable());
}

TEST_F(GameHandlerTest, TheEarlyRatingQuestionReplacesTheFirstReviewOfAFirstRunAndNeverComesBack) {
    BootGame();
    Constants::Prefs::SetIsFirstRun(true);
    GameConfig::SetHasLevels(true);
    // Returns a Ref and not a pointer, because a trigger can remove itself; the Ref then tests
    // false, which the later run relies on.
    auto makeTrigger = [](int minProgress) {
        auto* object = engine::GameObject::Create("Early Rating");
        object->SetActive(false);
        auto* trigger = object->AddComponent<EarlyRatingRequestTrigger>();
        trigger->applicablePlatforms = static_cast<int>(EarlyRatingRequestTrigger::ApplicablePlatform::Android);
        trigger->minProgress = minProgress;
        auto* dialog = engine::GameObject::Create("Dialog");
        // Starts hidden, so that an active dialog after the win proves the trigger opened it.
        dialog->SetActive(false);
        trigger->ratingRequestDialogAnimator = dialog->AddComponent<engine::Animator>();
        object->SetActive(true);
        return engine::Ref<EarlyRatingRequestTrigger>(trigger);
    };
    auto trigger = makeTrigger(1);
    ASSERT_TRUE(General::RootSingleton::HasService<RateHandler::IRateConditionController>());
    UserDataManager::Instance()->WonLastLevelPlayed = true;

    lifecycle->GameComplete();
    lifecycle->GameWin();
    EXPECT_TRUE(trigger->ratingRequestDialogAnimator->gameObject()->activeSelf());
    EXPECT_TRUE(EarlyRatingRequestTrigger::HasAlreadyHappened());
    EXPECT_FALSE(RateHandler::HasRequestedRating()); // the question, not the review
    // Once the question has been asked, the trigger refuses in both contexts, so neither can lead
    // to a second question or a review.
    EXPECT_FALSE(trigger->CanUserRateGame(RateHandler::RateContext::GameWin));
    EXPECT_FALSE(trigger->CanUserRateGame(RateHandler::RateContext::DashboardAuth));

    // The thumbs-up answer is what leads on to the review request, and it also fires the dialog's
    // closing trigger.
    trigger->OnThumbsUpButtonPressed();
    EXPECT_TRUE(RateHandler::HasRequestedRating());
    EXPECT_TRUE(trigger->ratingRequestDialogAnimator->GetTrigger("Close"));

    // A later run: the trigger removes itself when created and the review keeps its default rules.
    fx.Restart({}, "game");
    Constants::Prefs::SetIsFirstRun(false);
    auto later = makeTrigger(1);
    // The removal is given a frame to take effect before the Ref and the registered service are
    // checked.
    fx.Frame();
    EXPECT_FALSE(later);
    EXPECT_FALSE(General::RootSingleton::HasService<RateHandler::IRateConditionController>());
    EXPECT_FALSE(RateHandler::HasRequestedRating());
}

TEST_F(GameHandlerTest, AFailingRatingRuleInsideTheWinLeavesTheOtherListenersRunning) {
    BootGame();
    Constants::Prefs::SetIsFirstRun(true);
    auto* object = engine::GameObject::Create("Early Rating");
    object->SetActive(false);
    auto* trigger = object->AddComponent<EarlyRatingRequestTrigger>();
    trigger->applicablePlatforms = static_cast<int>(EarlyRatingRequestTrigger::ApplicablePlatform::Android);
    // A minProgress of 0 is outside the allowed range, so building the conditions during the win
    // throws, as the last check of this test shows directly.
    trigger->minProgress = 0;
    object->SetActive(true);
    UserDataManager::Instance()->WonLastLevelPlayed = true;
    int later = 0;
    // Added after the handler's own subscription, so it shows that a failure in an earlier
    // listener does not end the round of calls.
    PlatformGameManager::OnGameWin += rt::Delegate<>([&] { ++later; });
    PlayerPrefs::SetInt(kPlaySession, 0);

    lifecycle->GameWin();
    EXPECT_EQ(later, 1);
    EXPECT_EQ(PlayerPrefs::GetInt(kPlaySession, 0), 1); // counted before the rating was asked
    // The failure is not lost: its text, which names the field, appears in the log.
    EXPECT_TRUE(LineCount("minProgress") > 0);
    // The question was never put, so the once-per-installation mark must stay unset.
    EXPECT_FALSE(EarlyRatingRequestTrigger::HasAlreadyHappened());
    EXPECT_THROW(EarlyRatingRequestTrigger::EarlyRatingConditions(0), rt::ArgumentOutOfRangeException);
}
