/*
 * Plays battles against a scripted backend whose replies can be held back, replaced or made to
 * fail, with a scene whose game controller records the calls it receives. Tests open the scene,
 * let frames run until a condition holds, then compare the dialogs, the recorded calls, the log
 * lines and the alert. Holding a reply freezes the manager in the middle of a request, which is
 * how the waiting states are checked. Since the manager starts on its own, a test that ends a
 * battle first waits until one is configured.
 */
#include "sdk/Scripts/Battle/BattleModeManager.h"

#include "engine/SceneManager.h"
#include "platform/backend/FirebaseException.h"
#include "sdk/Scripts/Battle/BattleConfig.h"
#include "sdk/Scripts/Battle/BattleTestSupport.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Battle {
namespace {

using engine::LogType;
using Json = nlohmann::ordered_json;
using platform::backend::FunctionsErrorCode;
using testing::BattleScene;

// The manager's own constant is private to its source file, so this text has to be kept equal to
// it.
constexpr const char* kSomethingHasGoneWrong = "Something has gone wrong! Please try again.";

class BattleModeManagerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The standard answers describe a lost battle: the opponent has 250 against the 180 that the
    // scene's controller reports, nothing is awarded and the balance is 40. Tests override just
    // the reply they are about.
    void SetUp() override {
        BackendTestFixture::SetUp();
        backend->SetReply("startBattle",
                          {{"battleId", "b-7"}, {"opponentName", "Cleo"}, {"level", 4}, {"seed", 99}});
        backend->SetReply("endBattle", {{"battleId", "b-7"},
                                        {"opponentScore", 250},
                                        {"opponentName", "Cleo"},
                                        {"didWin", false},
                                        {"pointsAwarded", 0},
                                        {"celebrationLevel", 0},
                                        {"hasEarnedPeriodMax", false},
                                        {"streakPointsAwarded", 0},
                                        {"vantorPoints", 40},
                                        {"adUnitIdList", Json::object()}});
    }

    // The connection ready, then the battle scene; its manager starts on its own.
    void OpenBattleScene() {
        BootReady();
        scene = BattleScene::Build();
    }
    // The configuration is stored before the level is loaded and the dialog filled, but the
    // manager does not wait between these steps. Once this returns true, all three are done.
    bool Configured() {
        return RunUntil([&] { return scene.manager->CurrentBattleConfig() != nullptr; });
    }
    // Null stands both for no alert manager and for a manager without a current alert.
    static std::shared_ptr<Popups::Alert> ShownAlert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }

    BattleScene scene;
};

TEST_F(BattleModeManagerTest, TheDialogWaitsForTheBackendsBattleWhichMayComeWithoutASeed) {
    // Replaces the standard reply with one that lacks the seed.
    backend->SetReply("startBattle", {{"battleId", "b-7"}, {"opponentName", "Cleo"}, {"level", 4}});
    backend->SetHold("startBattle", true);
    OpenBattleScene();
    // A held request proves that the manager has asked and is now waiting, so the checks below see
    // the dialog in between.
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount("startBattle") == 1; }));
    EXPECT_TRUE(scene.pre->_dialogRoot->activeSelf());
    EXPECT_EQ(scene.pre->_playerName->text(), "You");
    EXPECT_EQ(scene.pre->_opponentName->text(), "Searching...");
    EXPECT_FALSE(scene.pre->_playButton->interactable());
    // Initialize has already run although no battle has arrived, and no level has been loaded.
    EXPECT_EQ(scene.controller->calls, std::vector<std::string>{"Initialize"});
    EXPECT_TRUE(fx.HasLine(LogType::Log, "BattleModeManager: Creating new battle at time "));

    backend->ReleaseHeld("startBattle");
    ASSERT_TRUE(Configured());
    EXPECT_EQ(scene.manager->CurrentBattleConfig()->Seed, 0);
    EXPECT_EQ(scene.controller->calls, (std::vector<std::string>{"Initialize", "LoadLevel(4)"}));
    EXPECT_EQ(scene.pre->_opponentName->text(), "Cleo");
    EXPECT_TRUE(scene.pre->_playButton->interactable());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "BattleModeManager: creating new battle on level 4: battle id b-7"));
    EXPECT_EQ(ShownAlert(), nullptr);

    // The click does two things: it closes the dialog and has the manager start the game.
    EXPECT_TRUE(scene.pre->_playButton->Click());
    EXPECT_FALSE(scene.pre->_dialogRoot->activeSelf());
    EXPECT_EQ(scene.controller->calls.back(), "StartGame");
}

// The cases run one after another in the same scene, so each has to undo its failure and set up a
// fresh battle for the next.
TEST_F(BattleModeManagerTest, EveryFailureEndsInAnAlertNamingItThatLeadsBackToTheDashboard) {
    OpenBattleScene();
    ASSERT_TRUE(Configured());
    struct Case {
        const char* name;
        std::function<void()> arrange;
        // Chooses which request meets the failure: true runs ConfigureBattle, false runs EndBattle
        // on the battle that is ready.
        bool whileConfiguring;
        std::string title;
        std::string message;
        std::string errorLine;
    };
    const std::string config = "battle config was: BattleId: b-7, OpponentName: Cleo, Level: 4, Seed: 99";
    // The titles carry the numeric code: NotFound is 5 and gives F5, Unavailable is 14 and gives
    // F14. The offline case arrives as Internal, yet it must get the network wording and not a
    // code.
    const Case cases[] = {
        {"offline", [&] { backend->SetOffline(true); }, false, "Network Error",
         "You must have a network connection to battle!",
         "BMM:EndBattle(): functions exception: Internal, The Internet connection appears to be offline."},
        {"another functions failure",
         [&] { backend->SetFailure("endBattle", FunctionsErrorCode::NotFound, "no such battle"); }, false,
         "Error Code F5", kSomethingHasGoneWrong,
         "BMM:EndBattle(): functions exception: NotFound, no such battle"},
        {"another backend failure",
         [&] {
             // This failure comes from reading the player's result, before anything is sent, and
             // has to end in the same kind of alert as a refused request.
             scene.controller->failPlayerResult =
                 std::make_exception_ptr(platform::backend::FirebaseException(17, "token gone"));
         },
         false, "Error Code 17", kSomethingHasGoneWrong,
         "BMM:EndBattle(): Firebase exception: 17: token gone"},
        {"any other failure",
         [&] {
             scene.controller->failPlayerResult =
                 std::make_exception_ptr(rt::InvalidOperationException("broken play"));
         },
         false, "Something went wrong!", kSomethingHasGoneWrong, "broken play"},
        {"while configuring",
         [&] { backend->SetFailure("startBattle", FunctionsErrorCode::Unavailable, "closed for the night"); },
         true, "Error Code F14", kSomethingHasGoneWrong,
         "BMM:ConfigureBattle(): functions exception: Unavailable, closed for the night"},
    };
    // The controller's count of returns grows over the whole test, so each case expects exactly
    // one more than the cases before it.
    int returns = 0;
    for (const auto& c : cases) {
        // Without this, a line logged by an earlier case could satisfy the checks of the current
        // one.
        fx.ClearLines();
        if (c.whileConfiguring) {
            c.arrange();
            rt::Forget(scene.manager->ConfigureBattle(), "BattleModeManager.ConfigureBattle");
        } else {
            c.arrange();
            rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
        }
        ASSERT_TRUE(RunUntil([] { return ShownAlert() != nullptr; })) << c.name;
        auto alert = ShownAlert();
        EXPECT_EQ(alert->Title, c.title) << c.name;
        EXPECT_EQ(alert->Message, c.message) << c.name;
        EXPECT_FALSE(alert->Cancelable) << c.name;
        ASSERT_TRUE(alert->PositiveButton) << c.name;
        EXPECT_EQ(alert->PositiveButton->Title, "Okay");
        EXPECT_TRUE(alert->PositiveButton->DismissOnClick);
        EXPECT_FALSE(alert->NegativeButton) << c.name;
        // Backend failures are logged as errors, while any other exception is logged as an
        // exception, so either kind of line is accepted.
        EXPECT_TRUE(fx.HasLine(LogType::Error, c.errorLine) || fx.HasLine(LogType::Exception, c.errorLine))
            << c.name;
        // ConfigureBattle clears the old battle before asking, so its failure reports no
        // configuration. A failed end still reports the battle it was ending.
        EXPECT_TRUE(fx.HasLine(LogType::Error, c.whileConfiguring
                                                   ? "BMM:ConfigureBattle(): battle config was: <null>"
                                                   : "BMM:EndBattle(): " + config))
            << c.name;

        // Dismissed from code instead of through the button, which shows that the dismissal itself
        // starts the way back.
        alert->Dismiss();
        ASSERT_TRUE(RunUntil([&] { return scene.controller->Count("ToDashboard") == returns + 1; }, 50))
            << c.name;
        ++returns;
        EXPECT_TRUE(fx.HasLine(LogType::Log, "BattleModeManager: waiting to return to dashboard ..."));

        // The next case plays a battle of its own.
        backend->SetOffline(false);
        backend->ClearFailure("startBattle");
        backend->ClearFailure("endBattle");
        scene.controller->failPlayerResult = nullptr;
        // Besides fetching a battle, this resets the finished flag; without it the next EndBattle
        // would log an error and show no alert.
        rt::Forget(scene.manager->ConfigureBattle(), "BattleModeManager.ConfigureBattle");
        ASSERT_TRUE(Configured()) << c.name;
    }
}

TEST_F(BattleModeManagerTest, TheWayBackWaitsUntilTheLoadingSceneHasClosed) {
    OpenBattleScene();
    ASSERT_TRUE(Configured());
    // An empty scene is enough, since the manager just asks whether the loading scene is open. It
    // is loaded additively so that the battle scene stays alive beside it.
    engine::SceneManager::RegisterScene("loading", [](engine::Scene) {});
    engine::SceneManager::LoadScene("loading", engine::LoadSceneMode::Additive);
    // The load takes effect as a frame runs, hence the frame before the check.
    fx.Frame();
    ASSERT_TRUE(engine::SceneManager::GetSceneByName("loading").isLoaded());

    backend->SetOffline(true);
    rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
    ASSERT_TRUE(RunUntil([] { return ShownAlert() != nullptr; }));
    EXPECT_EQ(ShownAlert()->Title, "Network Error");
    ShownAlert()->Dismiss();
    // Ten frames give the routine ample chance to leave too early.
    fx.Frames(10);
    EXPECT_EQ(scene.controller->Count("ToDashboard"), 0) << "still loading";

    engine::SceneManager::UnloadSceneAsync("loading");
    ASSERT_TRUE(RunUntil([&] { return scene.controller->Count("ToDashboard") == 1; }, 50));
    // The extra frames show that the routine ends after one return and does not repeat it.
    fx.Frames(5);
    EXPECT_EQ(scene.controller->Count("ToDashboard"), 1);
}

TEST_F(BattleModeManagerTest, TheScoreGoesOutOnceAndTheAnswerFillsThePostBattleDialog) {
    OpenBattleScene();
    ASSERT_TRUE(Configured());
    std::vector<BattleModeManager::BattleResultPtr> received;
    rt::Delegate<BattleModeManager::BattleResultPtr> listener(
        [&](BattleModeManager::BattleResultPtr r) { received.push_back(r); });
    BattleModeManager::BattleResultReceived += listener;

    // With the answer held, the test can look at the dialog between sending the score and
    // receiving the result.
    backend->SetHold("endBattle", true);
    rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
    ASSERT_TRUE(RunUntil([&] { return backend->HeldCount("endBattle") == 1; }));
    auto sent = backend->CallsTo("endBattle");
    ASSERT_EQ(sent.size(), 1u);
    // The total of 180 is sent, not the base score of 120.
    EXPECT_EQ(sent[0].Data["score"], 180);
    EXPECT_EQ(sent[0].Data["battleId"], "b-7");
    // The player's own scores show at once, the opponent's side keeps spinning.
    auto* post = scene.post;
    EXPECT_TRUE(post->_dialogRoot->activeSelf());
    EXPECT_EQ(post->_playerScore->text(), "120");
    EXPECT_EQ(post->_playerTotalScore->text(), "180");
    EXPECT_EQ(post->_levelCompletionBonus->text(), "30");
    EXPECT_EQ(post->_timeBonus->text(), "20");
    EXPECT_EQ(post->_moveBonus->text(), "10");
    EXPECT_TRUE(post->_levelComplete->activeSelf());
    EXPECT_FALSE(post->_levelIncomplete->activeSelf());
    EXPECT_TRUE(post->_timeBonusContainer->activeSelf());
    // The text above was set to 10 although its container is hidden: the value and its visibility
    // are separate parts of the player's result.
    EXPECT_FALSE(post->_moveBonusContainer->activeSelf());
    EXPECT_TRUE(post->_opponentSpinner->activeSelf());
    EXPECT_FALSE(post->_opponentPanel->activeSelf());

    // A second end while the first waits for its answer changes nothing.
    auto second = scene.manager->EndBattle();
    // The refused call returns before it waits for anything, so its task is complete at once even
    // though the first is still pending.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "already ended battle or waiting on results"));
    EXPECT_EQ(backend->CallsTo("endBattle").size(), 1u);

    backend->ReleaseHeld("endBattle");
    ASSERT_TRUE(RunUntil([&] { return !received.empty(); }));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_FALSE(received[0]->DidWin);
    EXPECT_EQ(received[0]->OpponentScore, 250);
    // The reply holds no player scores; this 180 is the value the manager kept from before the
    // request.
    EXPECT_EQ(received[0]->PlayerResult.TotalScore, 180);
    ASSERT_NE(received[0]->LevelResult, nullptr);
    EXPECT_EQ(received[0]->LevelResult->RewardConfig->VantorPoints, 40);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "BattleModeManager: results received, player did not win battle"));
    EXPECT_EQ(post->_opponentName->text(), "Cleo");
    EXPECT_EQ(post->_opponentScore->text(), "250");
    EXPECT_TRUE(post->_opponentPanel->activeSelf());
    EXPECT_FALSE(post->_opponentSpinner->activeSelf());
    EXPECT_FALSE(post->_playButtonContainerSpinner->activeSelf());
    EXPECT_FALSE(post->_playerWins->activeSelf());
    EXPECT_TRUE(post->_opponentWins->activeSelf());
    EXPECT_TRUE(post->_playButtonContainer->activeSelf());
    EXPECT_EQ(ShownAlert(), nullptr);

    // The flag stays set after the answer too, so a late third call sends nothing and raises
    // nothing.
    rt::Forget(scene.manager->EndBattle(), "BattleModeManager.EndBattle");
    fx.Frames(3);
    EXPECT_EQ(backend->CallsTo("endBattle").size(), 1u);
    EXPECT_EQ(received.size(), 1u);

    // Switched off, the dialog goes back to waiting.
    post->SetEnabled(false);
    EXPECT_TRUE(post->_opponentSpinner->activeSelf());
    EXPECT_TRUE(post->_playButtonContainerSpinner->activeSelf());
    EXPECT_FALSE(post->_opponentWins->activeSelf());
    EXPECT_FALSE(post->_playButtonContainer->activeSelf());
    EXPECT_FALSE(post->_opponentPanel->activeSelf());
    EXPECT_EQ(post->_opponentName->text(), "Searching...");
    EXPECT_EQ(post->_playerName->text(), "You");
    // The event outlives this test body, while the listener refers to its local vector.
    BattleModeManager::BattleResultReceived -= listener;
}

TEST_F(BattleModeManagerTest, TheDialogsRefuseMissingRecords) {
    OpenBattleScene();
    // The dialogs exist as soon as the scene is built, so this test need not wait for a battle.
    // Show fails with a different exception type from the other two, and callers that catch by
    // type depend on that.
    EXPECT_THROW(scene.pre->SetupUIForBattle(nullptr), rt::ArgumentNullException);
    EXPECT_THROW(scene.post->SetBattleResult(nullptr), rt::ArgumentNullException);
    EXPECT_THROW(scene.post->Show(nullptr, {}), rt::NullReferenceException);
}

} // namespace
} // namespace VantorSDK::Scripts::Battle
