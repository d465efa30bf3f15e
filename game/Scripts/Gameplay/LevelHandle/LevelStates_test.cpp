// The level's course in a game scene whose level manager starts its own level: loading, the state
// entries, the checks that end a level, the end-of-level cascade, regeneration and the pre-level boosters.
#include "engine/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/GameGUI/Popups/OutOfMoves.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/GameGUI/TargetContainer.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/testing/LevelCourseFixture.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Tessary::Testing {
namespace {

using engine::LogType;
using engine::PlayerPrefs;
using VantorSDK::Scripts::Helper::DisplayLevelManager;

// --- loading ---------------------------------------------------------------------------------------------

TEST_F(LevelCourseTest, TheSceneStartLoadsTheDisplayedLevelAndHandsOverToPlayThroughCameraAndTutorial) {
    // The fixture's level has 20 moves and one target of 3 pieces, which the checks below rely on.
    Start();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: 1"));
    EXPECT_EQ(levelManager->levelNum, 1);
    EXPECT_TRUE(levelManager->levelLoaded);
    EXPECT_EQ(moves->value, 20);
    ASSERT_EQ(levelManager->targetObjects.size(), 1u);
    EXPECT_EQ(levelManager->targetObjects[0]->count, 3);
    EXPECT_TRUE(popups->play2.IsActive()); // the start popup of Prepare
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  PrepareTutorial"));
    // Compares the whole list, so a missing, repeated or misplaced event fails as well.
    EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing"}));
    EXPECT_EQ(PlatformGameManager::Instance()->GameStatus(), VantorSDK::Scripts::Game::PlatformGameState::Playing);
    EXPECT_EQ(gameManager->MapProgressManager().currentLevel, 1);
}

TEST_F(LevelCourseTest, OverridesOfZeroTakeTheLevelsOwnValues) {
    Start({.colors = 4});
    // The first three numbers go into LoadLevel, the last three are what the manager must hold
    // afterwards.
    struct Case {
        int colorMin, color, moves;
        int expectMin, expectMax, expectMoves;
    };
    // All zero gives the record's 0, 4 and 20. The second case overrides everything. The third
    // sets only the maximum color, which shows that each override is judged by itself.
    for (const Case& c : {Case{0, 0, 0, 0, 4, 20}, Case{1, 3, 7, 1, 3, 7}, Case{0, 2, 0, 0, 2, 20}}) {
        SCOPED_TRACE(std::to_string(c.colorMin) + "/" + std::to_string(c.color) + "/" + std::to_string(c.moves));
        // Start has already filled the board, so it is emptied before each further load.
        field->ResetField();
        ASSERT_TRUE(levelManager->LoadLevel(1, c.colorMin, c.color, c.moves));
        EXPECT_EQ(levelManager->minColors, c.expectMin);
        EXPECT_EQ(levelManager->maxColors, c.expectMax);
        EXPECT_EQ(moves->value, c.expectMoves);
    }
}

// A level that cannot be played is refused, saying why, and no other level is played in its place.
TEST(LevelCourseStartTest, ALevelThatCannotBePlayedIsRefusedAndNoOtherIsPlayed) {
    // setUp changes the options before the scene boots; damage writes or withholds resources
    // through the fixture's hook during the boot.
    struct Case {
        const char* what;
        std::function<void(BoardOptions&)> setUp;
        std::function<void(BoardFixture&)> damage;
        const char* why;
    };
    const Case cases[] = {
        {"no record", [](BoardOptions&) {}, [](BoardFixture&) {}, "it has no level record Levels/Level_1"},
        {"a broken record", [](BoardOptions&) {},
         [](BoardFixture& b) {
             // The record exists but its size of 2000 by 2000 makes the load fail, so the reason
             // must differ from that of a missing file.
             b.fx.WriteResource("Levels/Level_1.json", R"({"num": 1, "moves": 20, "colors": 4, "size": {"x": 2000, "y": 2000}})");
         },
         "its level record Levels/Level_1 does not load (the line before says why)"},
        {"no pool settings", [](BoardOptions& o) { o.poolSettings.clear(); },
         [](BoardFixture& b) { b.fx.WriteResource("Levels/Level_1.json", b.LevelJson({"012", "120"})); },
         "the pool settings Settings/PoolSettings were not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BoardFixture board;
        BoardOptions options;
        // The scene's manager runs its own Start, so the refusal is tested on the real path and
        // not through a direct LoadLevel call.
        options.managerStarts = true;
        c.setUp(options);
        // The hook must be in place before Boot, because the level is loaded as soon as the
        // manager starts.
        board.extraTemplates = [&] { c.damage(board); };
        board.Boot(options);
        board.fx.Frames(3);
        EXPECT_TRUE(board.fx.HasLine(LogType::Error, std::string("LevelManager: level 1 cannot be played: ") + c.why + "."));
        // The stored reason is the bare text, while the logged line wraps it with the level number
        // and a final period.
        EXPECT_EQ(board.levelManager->unplayable, c.why);
        EXPECT_FALSE(board.levelManager->levelLoaded);
        // Only the broken record gets as far as being read and throwing. The other two refusals
        // must come without an exception in the log.
        EXPECT_EQ(board.fx.CountLines(LogType::Exception), std::string(c.what) == "a broken record" ? 1u : 0u);
    }
}

// Which level the scene start plays: the displayed level, a stored test level, a restarted level.
TEST(LevelCourseStartTest, TheStartPlaysTheDisplayedTestOrRestartedLevel) {
    // A restarted value of 0 means no restart is pending, and an openLevelTest of 0 means no test
    // level is stored.
    struct Case {
        const char* name;
        int displayed, openLevelTest, restarted, expected;
    };
    // In the last case the test level 3 is picked first and then replaced by the displayed level
    // 2, because a restart is pending.
    for (const Case& c : {Case{"displayed", 2, 0, 0, 2}, Case{"test level", 2, 3, 0, 3},
                          Case{"restarted wins over the test level", 2, 3, 2, 2}}) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        // Level n gets n rows, so the height of the board tells which record was really loaded,
        // independently of levelNum.
        for (int num : {1, 2, 3})
            board.fx.WriteResource("Levels/Level_" + std::to_string(num) + ".json",
                                   BoardFixture::LevelJson(std::vector<std::string>(static_cast<size_t>(num), "0123")));
        // The manager reads these values in its Start, so they have to be set while the scene is
        // being built.
        board.sceneExtras = [&] {
            auto* gameManager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            gameManager->restartedLevel = c.restarted;
            DisplayLevelManager::SetCurrentLevel(c.displayed);
            PlayerPrefs::SetInt("OpenLevelTest", c.openLevelTest);
        };
        BoardOptions options;
        options.managerStarts = true;
        board.Boot(options);
        board.fx.Frame();
        EXPECT_EQ(board.levelManager->levelNum, c.expected);
        EXPECT_EQ(board.field->size.y, c.expected);
        // The default of -1 would show a missing key, so 0 proves that the key is there and has
        // been reset. This must hold even when the restart overruled the test level.
        EXPECT_EQ(PlayerPrefs::GetInt("OpenLevelTest", -1), 0);
    }
}

// --- ending the level ------------------------------------------------------------------------------------

TEST_F(LevelCourseTest, MetTargetsWinThroughTheCascadeWithCompleteStrictlyBeforeWin) {
    // Three moves are left unspent, since collecting the blocks directly uses none. They are what
    // the cascade spends later.
    Start({.moves = 3});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    CollectColor0(3);
    // The collected blocks fly to the widget; the last arrival meets the target.
    ASSERT_TRUE(fx.RunUntil([&] { return levelManager->targetObjects[0]->done; },
                            FramesFor(Scripts::GameGUI::TargetObject::kFlightSeconds)));
    // One more frame lets the manager's check see the target that was just met.
    fx.Frame();
    EXPECT_EQ(State(), GameState::PreWin);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("win", 0), 1);
    EXPECT_TRUE(gameManager->win);
    // The popup is shown by a delayed call one second after PreWin, not on entry.
    ASSERT_TRUE(fx.RunUntil([&] { return popups->preComplete.IsActive(); }, FramesFor(1)));
    // The popup closes by itself and its end brings on PreWinAnimation, so no state is set by hand
    // here.
    ASSERT_TRUE(RunUntilState(GameState::PreWinAnimation, 2.1));
    EXPECT_FALSE(popups->preComplete.IsActive());
    // The number is recorded on entry and must still be 3 at Win, when the cascade has spent the
    // moves.
    EXPECT_EQ(levelManager->movesBeforePreWin, 3);
    ASSERT_TRUE(RunUntilState(GameState::Win, 10));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  Win"));
    // Read after the cascade, whose bonuses may have added to the score; the logged and stored
    // values are compared with this final one.
    const int points = score->value;
    const int stars = levelManager->level->stars.GetEarnedStars(points);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Win level: 1 score: " + std::to_string(points) + "; stars: " +
                                             std::to_string(stars) + "; moves left: 3"));
    // Complete has to come right before win, with no second start or playing event in between.
    EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "complete", "win"}));
    // The default of -1 tells a level that was never saved from one saved with 0 stars.
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount", -1), stars);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.Score", -1), points);
    EXPECT_TRUE(popups->win.IsActive());
    // The blocker asserted in PreWin must be down again, or the win popup could not be used.
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(LevelCourseTest, RunningOutOfMovesOffersToContinueOnceNothingFallsAndCancelLoses) {
    Start({.moves = 1});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    // A bottom block goes: the column falls and refills; meanwhile the last move is spent.
    At(2, 4)->DestroyItemStart();
    // The refill does not start in the same frame as the destruction, so the test waits until
    // something is really moving.
    ASSERT_TRUE(fx.RunUntil([&] { return !Settled(); }, FramesFor(0.5)));
    moves->SetValue(0);
    fx.Frame();
    // First makes sure that blocks are still falling; otherwise the Playing check below would
    // prove nothing.
    ASSERT_FALSE(Settled());
    EXPECT_EQ(State(), GameState::Playing);
    ASSERT_TRUE(fx.RunUntil([&] { return State() == GameState::Prefailed; }, FramesFor(3)));
    EXPECT_TRUE(Settled()) << "the offer came while items fell";
    EXPECT_TRUE(popups->outOfMoves.IsActive());
    EXPECT_FALSE(popups->lose.IsActive());
    // The popup slot holds a base type, and the cast gives access to the Cancel action a player
    // would press.
    auto* offer = dynamic_cast<Scripts::GameGUI::OutOfMoves*>(popups->outOfMoves.Get());
    ASSERT_NE(offer, nullptr);
    offer->CancelContinue();
    // Cancel takes effect after the popup has closed, so a little over a second is allowed before
    // GameOver is expected.
    fx.Frames(FramesFor(1.1));
    EXPECT_EQ(State(), GameState::GameOver);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Lost level: 1  score "));
    EXPECT_TRUE(popups->lose.IsActive());
    // Just one lose event, although the level passed through Prefailed first: the offer itself
    // does not report a loss.
    EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "lose"}));
}

TEST_F(LevelCourseTest, AFlyingTargetHoldsOnlyAnUnfinishedLevel) {
    Start({.moves = 5});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    auto* flying = engine::GameObject::Create("target_sprite");
    // The check looks for this tag, not for a type, so a bare object is enough to stand for a
    // piece in flight.
    flying->SetTag("AnimatedTarget");
    // Out of moves with the target unmet: the flight is awaited.
    moves->SetValue(0);
    fx.Frames(5);
    // Without the flying object these frames would have led to Prefailed.
    EXPECT_EQ(State(), GameState::Playing);
    // The flights bring the last pieces: the targets are met while the other object still flies.
    CollectColor0(3);
    ASSERT_TRUE(fx.RunUntil([&] { return levelManager->targetObjects[0]->done; },
                            FramesFor(Scripts::GameGUI::TargetObject::kFlightSeconds)));
    EXPECT_EQ(State(), GameState::PreWin);
    // Removed only now, so the object was still in the scene when PreWin was reached.
    engine::Object::Destroy(flying);
}

TEST_F(LevelCourseTest, LossesAreCountedUpToTheSettingsCap) {
    // The custom settings replace the fixture's, so they carry a falling curve as well as the cap.
    // The curve is flat at 10, giving the blocks a steady speed.
    Start({.gameSettings = R"({"failAttempts": 2,
        "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})"});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    std::vector<int> counted;
    for (int loss = 0; loss < 3; ++loss) {
        moves->SetValue(0);
        // Stands for a continued level: only in Playing are the moves checked again, so each turn
        // can lose anew.
        levelManager->SetGameState(GameState::Playing);
        fx.Frame();
        EXPECT_EQ(State(), GameState::Prefailed);
        counted.push_back(levelManager->failAttempts);
    }
    // The third loss still reaches Prefailed but no longer raises the counter.
    EXPECT_EQ(counted, (std::vector<int>{1, 2, 2}));
}

TEST_F(LevelCourseTest, WinningTheLastAuthoredLevelCountsOncePerWin) {
    Start();
    struct Case {
        int level;
        int added;
    };
    const int last = VantorSDK::Scripts::Data::GameConfig::NumLevels();
    ASSERT_EQ(last, 300) << "the game's authored level count";
    int expected = 0;
    // The running total goes 0, 1, 2, 2. The repeated last level shows that every win counts, and
    // the one before it that the comparison is exact.
    for (const Case& c : {Case{1, 0}, Case{last, 1}, Case{last, 1}, Case{last - 1, 0}}) {
        SCOPED_TRACE(c.level);
        // Only the number is changed and no other level is loaded, since the count depends on
        // levelNum alone.
        levelManager->levelNum = c.level;
        levelManager->SetGameState(GameState::Win);
        expected += c.added;
        EXPECT_EQ(levelManager->allLevelsCompleteCount, expected);
        // The stored value is compared after every win, so a count kept only in memory would fail.
        EXPECT_EQ(PlayerPrefs::GetInt("allLevelsCompleteCount", 0), expected);
    }
}

TEST_F(LevelCourseTest, PreWinGivesSelectedBoostersBackAndPutsThePauseMenuAway) {
    Start();
    auto* pauseButton = engine::GameObject::Create("PauseButton");
    auto* pauseMenu = engine::GameObject::Create("PauseMenu");
    // Button hidden and menu showing is how the scene looks while the pause menu is open.
    pauseButton->SetActive(false);
    levelManager->pauseButton = pauseButton;
    levelManager->pauseMenu = pauseMenu;
    auto* armed = engine::GameObject::Create("Bomb")->AddComponent<Scripts::Boosts::BoostButton>();
    armed->boostType = BoostType::Bomb;
    armed->count = 2;
    // Set directly, without a press, so the count of 2 is the value before the return of the
    // booster.
    armed->selected = true;
    auto* idle = engine::GameObject::Create("Rocket")->AddComponent<Scripts::Boosts::BoostButton>();
    idle->count = 4;
    levelManager->boosters = {armed, idle};
    // The list of boosters armed during play has to be emptied together with the selection.
    gameManager->boostTypesGame = {BoostType::Bomb};
    PlayerPrefs::SetInt("LoseStreak", 3);

    levelManager->SetGameState(GameState::PreWin);
    EXPECT_FALSE(armed->selected);
    // The unused booster is given back, 2 plus 1, while the idle button below keeps its 4.
    EXPECT_EQ(armed->count, 3);
    EXPECT_EQ(idle->count, 4);
    EXPECT_TRUE(gameManager->boostTypesGame.empty());
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_TRUE(pauseButton->activeSelf());
    // Starts from 3, so the 0 shows a real reset and not a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), 0);
}

// --- the end-of-level cascade ----------------------------------------------------------------------------

TEST(LevelCascadeTest, TheRollBandsGivePinwheelBombAndRocket) {
    using Scripts::LevelManager;
    // Takes both edges of every band, because a shifted bound changes the odds without any other
    // visible sign.
    const std::map<int, BonusItemTypes> bands{{0, BonusItemTypes::Pinwheel}, {14, BonusItemTypes::Pinwheel},
                                              {15, BonusItemTypes::Bomb},    {49, BonusItemTypes::Bomb},
                                              {50, BonusItemTypes::Rocket},  {99, BonusItemTypes::Rocket}};
    for (auto [roll, type] : bands) EXPECT_EQ(LevelManager::CascadeBonusFor(roll), type) << roll;
}

// Moves left at the cascade's start, and the blocks each pass converts.
struct CascadeCase {
    int moves;
    std::vector<int> passes;
};

// Joins the level fixture with a parameter, so every case gets a fresh scene.
class LevelCascadePassesTest : public LevelCourseTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(LevelCascadePassesTest, TheCascadeConvertsFiveToTenBlocksAPassUntilNoMoveIsLeft) {
    const CascadeCase& c = GetParam();
    // Six rows of six make 36 blocks, enough for the 25 conversions of the larger case without
    // running out of plain ones.
    Start({.rows = std::vector<std::string>(6, "012301"), .moves = c.moves});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    // Enters the cascade directly, which skips the targets and the popup and leaves the moves as
    // given.
    levelManager->SetGameState(GameState::PreWinAnimation);
    ASSERT_TRUE(RunUntilState(GameState::Win, 60));
    EXPECT_EQ(moves->value, 0);
    // Each firing round sees the bonuses made so far; the rounds' totals give the passes.
    std::vector<int> totals = CountingBonus::firedWithOnBoard;
    // Bonuses fired in the same round record the same total, so neighbouring repeats are dropped.
    // Three rounds that saw 10, 20 and 25 bonuses leave those three numbers.
    totals.erase(std::unique(totals.begin(), totals.end()), totals.end());
    std::vector<int> passes;
    // Each pass is the growth since the round before: 10, 20, 25 becomes 10, 10, 5.
    for (size_t i = 0; i < totals.size(); ++i) passes.push_back(totals[i] - (i ? totals[i - 1] : 0));
    EXPECT_EQ(passes, c.passes);
    int converted = 0;
    for (int pass : c.passes) converted += pass;
    // The test's bonuses stay on the board after firing, so the number left there must equal all
    // conversions together.
    EXPECT_EQ(BonusesOnBoard(), converted);
}

// With 3 moves the lower limit of 5 applies. With 25 the upper limit of 10 applies twice and the
// last 5 moves make the last pass.
INSTANTIATE_TEST_SUITE_P(MovesLeft, LevelCascadePassesTest,
                         ::testing::Values(CascadeCase{3, {5}}, CascadeCase{25, {10, 10, 5}}),
                         [](const auto& info) { return std::to_string(info.param.moves) + "Moves"; });

TEST_F(LevelCourseTest, ACascadeWithNoPlainBlockLeftSpendsTheMovesAndWins) {
    // The board has no plain block from the start, so the cascade finds nothing to convert in its
    // first pass.
    Start({.rows = {"RRR", "RRR"}, .moves = 4, .targetCount = 0});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    levelManager->SetGameState(GameState::PreWinAnimation);
    // The limit of 5 seconds covers the one second wait at the end. A loop that never spent the
    // moves would run into it.
    ASSERT_TRUE(RunUntilState(GameState::Win, 5));
    EXPECT_EQ(moves->value, 0);
    // Setting the moves to zero must not touch the number recorded on entry.
    EXPECT_EQ(levelManager->movesBeforePreWin, 4);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: no block left for the cascade; the remaining moves are spent."));
}

// --- regeneration and boosters ---------------------------------------------------------------------------

TEST_F(LevelCourseTest, PreLevelBoostersArePlacedOnTheFirstPlayingOnlyNotAfterARegeneration) {
    Start({.boosters = {BoostType::Bomb, BoostType::Rocket}});
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    // Two boosters are placed 0.2 seconds apart, so half a second covers both and the clearing of
    // the list.
    fx.Frames(FramesFor(0.5));
    EXPECT_EQ(BonusesOnBoard(), 2);
    EXPECT_TRUE(gameManager->boostTypes.empty());
    EXPECT_TRUE(levelManager->boostSetup);

    auto* banner = engine::GameObject::Create("RegenText");
    banner->SetActive(false);
    levelManager->regenText = banner;
    // A new choice is put in the list on purpose: if the second Playing placed boosters again, it
    // would be used up and a third bonus would appear.
    gameManager->boostTypes = {BoostType::Pinwheel};
    levelManager->SetGameState(GameState::Regen);
    EXPECT_TRUE(banner->activeSelf());
    // Slightly more than the three seconds for which Regenerate shows its banner.
    ASSERT_TRUE(RunUntilState(GameState::Playing, 3.2));
    // Lets the squeeze animations finish, since their end callbacks are what hides the banner.
    fx.Frames(FramesFor(1));
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_EQ(BonusesOnBoard(), 2);
    EXPECT_EQ(gameManager->boostTypes, (std::vector<BoostType>{BoostType::Pinwheel}));
}

// --- leaving and developer tools -------------------------------------------------------------------------

TEST_F(LevelCourseTest, LeavingAsksWithTheLeaveGameAlert) {
    Start();
    levelManager->SetGameover();
    auto* alerts = VantorSDK::Scripts::Popups::AlertManager::Instance();
    ASSERT_NE(alerts, nullptr);
    // The alert may already be showing or still be waiting in the queue, so both places are
    // searched.
    std::shared_ptr<VantorSDK::Scripts::Popups::Alert> alert =
        alerts->CurrentAlert() ? alerts->CurrentAlert() : (alerts->Queue().empty() ? nullptr : alerts->Queue().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Leave Game?");
    EXPECT_EQ(alert->Message, "Are you sure you want to go back to the dashboard?");
    EXPECT_TRUE(alert->Cancelable);
    ASSERT_TRUE(alert->PositiveButton && alert->NegativeButton);
    EXPECT_EQ(alert->PositiveButton->Title, "Leave Game");
    EXPECT_EQ(alert->NegativeButton->Title, "Cancel");
    // Cancel carries no action of its own, so choosing it cannot leave the level.
    EXPECT_FALSE(alert->NegativeButton->Handler);
}

TEST_F(LevelCourseTest, DeveloperShortcutsDoNothingInAProductionBuildEvenWhenSwitchedOn) {
    Start();
    ASSERT_TRUE(RunUntilState(GameState::Playing, kToPlay));
    // With the switch on and both keys bound, the build check is the only thing left that can stop
    // the shortcuts.
    levelManager->DebugSettings->enableShortcuts = true;
    levelManager->DebugSettings->Win = engine::KeyCode::W;
    levelManager->DebugSettings->Lose = engine::KeyCode::L;
    for (engine::KeyCode key : {levelManager->DebugSettings->Win, levelManager->DebugSettings->Lose}) {
        engine::Input::QueueKeyPress(key);
        // Several frames, so that the queued key press has certainly been delivered before the
        // state is checked.
        fx.Frames(3);
        EXPECT_EQ(State(), GameState::Playing);
    }
    // Confirms that the tests run as a production build; otherwise the unchanged state above would
    // have another cause.
    EXPECT_FALSE(Scripts::LevelManager::DeveloperToolsAllowed());
}

} // namespace
} // namespace Tessary::Testing
