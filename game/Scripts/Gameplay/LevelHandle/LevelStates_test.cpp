// The level's course in a game scene whose level manager starts its own level: loading, the state
// entries, the checks that end a level, the end-of-level cascade, regeneration and the pre-level boosters.
#include "engine/PlayerPrefs.h"
#include "engine/input/Input.h"
#include "game/Scripts/Camera/CameraHandler.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/GameGUI/TargetContainer.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "sdk/Scripts/Data/GameConfig.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/Popups/AlertManager.h"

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
using Scripts::BoostType;
using Scripts::GameManager;
using Scripts::GameGUI::Popup;
using Scripts::GameGUI::PopupManager;
using Scripts::Items::BonusItem;
using Scripts::Items::BonusItemTypes;
using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Helper::DisplayLevelManager;

constexpr int kFramesPerSecond = 60;
int FramesFor(double seconds) { return static_cast<int>(seconds * kFramesPerSecond) + 2; }

// A bonus of the test board that counts how many bonuses were on the board each time one was fired.
class CountingBonus : public BonusItem {
public:
    static inline std::vector<int> firedWithOnBoard;
    void ActivateBonus(bool byTouch, std::function<void()> callback) override {
        firedWithOnBoard.push_back(static_cast<int>(engine::Object::FindObjectsOfType<BonusItem>().size()));
        BonusItem::ActivateBonus(byTouch, std::move(callback));
    }
};

// The lifecycle events, in the order they were raised.
class LifecycleLog {
public:
    LifecycleLog() {
        Watch(PlatformGameManager::OnGameLoaded, "loaded");
        Watch(PlatformGameManager::OnGameStart, "start");
        Watch(PlatformGameManager::OnGamePlaying, "playing");
        Watch(PlatformGameManager::OnGamePause, "pause");
        Watch(PlatformGameManager::OnGameComplete, "complete");
        Watch(PlatformGameManager::OnGameWin, "win");
        Watch(PlatformGameManager::OnGameLose, "lose");
    }
    std::vector<std::string> events;

private:
    template <class Event>
    void Watch(Event& event, const char* name) {
        *event += rt::Delegate<>([this, name] { events.emplace_back(name); });
    }
};

struct CourseOptions {
    // Rows of the level record "Levels/Level_1" (see BoardFixture).
    std::vector<std::string> rows{"00112", "00112", "22330", "22330", "11003"};
    int moves = 20;
    int colors = 4;
    // The target: this many blocks of colour 0; none without.
    int targetCount = 3;
    std::string gameSettings{};
    // Pre-level boosters chosen before the level.
    std::vector<BoostType> boosters{};
};

class LevelCourseTest : public ::testing::Test, public BoardFixture {
protected:
    PopupManager* popups = nullptr;
    GameManager* gameManager = nullptr;
    engine::GameObject* blocker = nullptr;

    static std::string LevelRecord(const CourseOptions& course) {
        std::string extra = R"(, "stars": [100, 200, 300])";
        if (course.targetCount > 0)
            extra += R"(, "targets": [{"index": 0, "target": "Targets/Color0", "count": {"values": [)" +
                     std::to_string(course.targetCount) + "]}}]";
        std::string json = LevelJson(course.rows, course.colors, 0, extra);
        const std::string moves = R"("moves": 20)";
        json.replace(json.find(moves), moves.size(), R"("moves": )" + std::to_string(course.moves));
        return json;
    }

    // The game scene as the program builds it, around the board: lifecycle contract, popups, targets,
    // camera hand-over and tutorial start.
    void Start(const CourseOptions& course = {}) {
        CountingBonus::firedWithOnBoard.clear();
        fx.WriteResource("Levels/Level_1.json", LevelRecord(course));
        extraTemplates = [] {
            for (auto [name, type] : {std::pair{"Blocks/Rocket", BonusItemTypes::Rocket},
                                      std::pair{"Blocks/Bomb", BonusItemTypes::Bomb},
                                      std::pair{"Blocks/Pinwheel", BonusItemTypes::Pinwheel}}) {
                const std::string objectName = std::string(name).substr(7);
                engine::Prefab::Register(name, [objectName, type](engine::Transform* parent) {
                    auto* root = engine::GameObject::Create(objectName, parent);
                    auto* bonus = root->AddComponent<CountingBonus>();
                    bonus->type = type;
                    bonus->canBePooled = true;
                    return root;
                });
            }
        };
        sceneExtras = [this, course] {
            engine::GameObject::Create("Platform Game Manager")->AddComponent<PlatformGameManager>();
            gameManager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
            gameManager->boostTypes = course.boosters;
            auto* popupObject = engine::GameObject::Create("Popups");
            popups = popupObject->AddComponent<PopupManager>();
            auto popup = [popupObject]<class T>(const char* name, T*) {
                auto* object = engine::GameObject::Create(name, popupObject->transform());
                object->SetActive(false);
                return object->AddComponent<T>();
            };
            popups->play2 = popup("play2", static_cast<Popup*>(nullptr));
            popups->win = popup("win", static_cast<Popup*>(nullptr));
            popups->lose = popup("lose", static_cast<Popup*>(nullptr));
            popups->preComplete = popup("preComplete", static_cast<Scripts::GameGUI::PreComplete*>(nullptr));
            blocker = engine::GameObject::Create("ActivityBlocker", popupObject->transform());
            blocker->SetActive(false);
            popups->activityBlocker = blocker;
            engine::GameObject::Create("Targets")->AddComponent<Scripts::GameGUI::TargetContainer>();
            engine::GameObject::Create("Camera")->AddComponent<Scripts::Camera::CameraHandler>();
            engine::GameObject::Create("Tutorials")->AddComponent<Scripts::GameGUI::TutorialManager>();
        };
        BoardOptions options;
        options.managerStarts = true;
        options.poolSettings = R"({"itemsToPool": [
            {"objectToPool": "Blocks/Item", "poolName": "Items", "amountToPool": 40, "shouldExpand": true},
            {"objectToPool": "Blocks/Rocket", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Blocks/Bomb", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true},
            {"objectToPool": "Blocks/Pinwheel", "poolName": "Bonuses", "amountToPool": 2, "shouldExpand": true}]})";
        if (!course.gameSettings.empty()) options.gameSettings = course.gameSettings;
        Boot(options);
        // Watched from the boot on: the level manager starts with the first frame.
        lifecycle.emplace();
        fx.Frame();
    }
    std::optional<LifecycleLog> lifecycle;

    GameState State() const { return levelManager->GameState(); }
    bool RunUntilState(GameState state, double seconds) {
        return fx.RunUntil([&] { return State() == state; }, FramesFor(seconds));
    }
    // Destroys n blocks of colour 0 as a move would, without a move.
    void CollectColor0(int n) {
        for (int y = 0; y < field->size.y && n > 0; ++y)
            for (int x = 0; x < field->size.x && n > 0; ++x)
                if (Item* item = At(x, y); item && item->Color() == 0) {
                    item->DestroyItemStart();
                    --n;
                }
    }
    int BonusesOnBoard() const {
        int n = 0;
        for (const auto& entry : field->items)
            if (entry && entry->bonus) ++n;
        return n;
    }
};

// --- loading ---------------------------------------------------------------------------------------------

TEST_F(LevelCourseTest, TheSceneStartLoadsTheDisplayedLevelAndHandsOverToPlayThroughCameraAndTutorial) {
    Start();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: 1"));
    EXPECT_EQ(levelManager->levelNum, 1);
    EXPECT_TRUE(levelManager->levelLoaded);
    EXPECT_EQ(moves->value, 20);
    ASSERT_EQ(levelManager->targetObjects.size(), 1u);
    EXPECT_EQ(levelManager->targetObjects[0]->count, 3);
    EXPECT_TRUE(popups->play2->IsActive()); // the start popup of Prepare
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  PrepareTutorial"));
    EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing"}));
    EXPECT_EQ(PlatformGameManager::Instance()->GameStatus(), VantorSDK::Scripts::Game::PlatformGameState::Playing);
    EXPECT_EQ(gameManager->MapProgressManager().currentLevel, 1);
}

TEST_F(LevelCourseTest, OverridesOfZeroTakeTheLevelsOwnValues) {
    Start({.colors = 4});
    struct Case {
        int colorMin, color, moves;
        int expectMin, expectMax, expectMoves;
    };
    for (const Case& c : {Case{0, 0, 0, 0, 4, 20}, Case{1, 3, 7, 1, 3, 7}, Case{0, 2, 0, 0, 2, 20}}) {
        SCOPED_TRACE(std::to_string(c.colorMin) + "/" + std::to_string(c.color) + "/" + std::to_string(c.moves));
        field->ResetField();
        ASSERT_TRUE(levelManager->LoadLevel(1, c.colorMin, c.color, c.moves));
        EXPECT_EQ(levelManager->minColors, c.expectMin);
        EXPECT_EQ(levelManager->maxColors, c.expectMax);
        EXPECT_EQ(moves->value, c.expectMoves);
    }
}

TEST_F(LevelCourseTest, ALevelWithoutARecordIsLoggedAndLevelOneIsPlayed) {
    Start();
    field->ResetField();
    fx.ClearLines();
    ASSERT_TRUE(levelManager->LoadLevel(7));
    EXPECT_TRUE(fx.HasLine(LogType::Error, "LevelManager: level 7 has no level record; level 1 is played instead."));
    EXPECT_EQ(levelManager->levelNum, 1);
    EXPECT_EQ(field->size, engine::Vector2Int(5, 5));
}

TEST(LevelCourseStartTest, WithoutEvenLevelOneThereIsAClearErrorAndNoLevel) {
    BoardFixture board;
    BoardOptions options;
    options.managerStarts = true;
    board.Boot(options);
    board.fx.Frame();
    EXPECT_TRUE(board.fx.HasLine(LogType::Error, "LevelManager: level 1 has no level record; there is no level to play."));
    EXPECT_FALSE(board.levelManager->levelLoaded);
    EXPECT_EQ(board.fx.CountLines(LogType::Exception), 0u);
}

// Which level the scene start plays: the displayed level, a stored test level, a restarted level.
TEST(LevelCourseStartTest, TheStartPlaysTheDisplayedTestOrRestartedLevel) {
    struct Case {
        const char* name;
        int displayed, openLevelTest, restarted, expected;
    };
    for (const Case& c : {Case{"displayed", 2, 0, 0, 2}, Case{"test level", 2, 3, 0, 3},
                          Case{"restarted wins over the test level", 2, 3, 2, 2}}) {
        SCOPED_TRACE(c.name);
        BoardFixture board;
        for (int num : {1, 2, 3})
            board.fx.WriteResource("Levels/Level_" + std::to_string(num) + ".json",
                                   BoardFixture::LevelJson(std::vector<std::string>(static_cast<size_t>(num), "0123")));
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
        EXPECT_EQ(PlayerPrefs::GetInt("OpenLevelTest", -1), 0);
    }
}

// --- ending the level ------------------------------------------------------------------------------------

TEST_F(LevelCourseTest, MetTargetsWinThroughTheCascadeWithCompleteStrictlyBeforeWin) {
    Start({.moves = 3});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    CollectColor0(3);
    EXPECT_TRUE(levelManager->targetObjects[0]->done);
    fx.Frame();
    EXPECT_EQ(State(), GameState::PreWin);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("win", 0), 1);
    EXPECT_TRUE(gameManager->win);
    ASSERT_TRUE(fx.RunUntil([&] { return popups->preComplete->IsActive(); }, FramesFor(1)));
    ASSERT_TRUE(RunUntilState(GameState::PreWinAnimation, 2.1));
    EXPECT_FALSE(popups->preComplete->IsActive());
    EXPECT_EQ(levelManager->movesBeforePreWin, 3);
    ASSERT_TRUE(RunUntilState(GameState::Win, 10));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  Win"));
    const int points = score->value;
    const int stars = levelManager->level->stars.GetEarnedStars(points);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Win level: 1 score: " + std::to_string(points) + "; stars: " +
                                             std::to_string(stars) + "; moves left: 3"));
    EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "complete", "win"}));
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.StarsCount", -1), stars);
    EXPECT_EQ(PlayerPrefs::GetInt("Level.001.Score", -1), points);
    EXPECT_TRUE(popups->win->IsActive());
    EXPECT_FALSE(blocker->activeSelf());
}

TEST_F(LevelCourseTest, RunningOutOfMovesLosesOnceNothingFalls) {
    Start({.moves = 1});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    // A bottom block goes: the column falls and refills; meanwhile the last move is spent.
    At(2, 4)->DestroyItemStart();
    ASSERT_TRUE(fx.RunUntil([&] { return !Settled(); }, FramesFor(0.5)));
    moves->SetValue(0);
    fx.Frame();
    ASSERT_FALSE(Settled());
    EXPECT_EQ(State(), GameState::Playing);
    ASSERT_TRUE(fx.RunUntil([&] { return State() == GameState::GameOver; }, FramesFor(3)));
    EXPECT_TRUE(Settled()) << "the loss came while items fell";
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Lost level: 1  score "));
    EXPECT_TRUE(popups->lose->IsActive());
    EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "lose"}));
}

TEST_F(LevelCourseTest, AFlyingTargetHoldsOnlyAnUnfinishedLevel) {
    Start({.moves = 5});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    auto* flying = engine::GameObject::Create("target_sprite");
    flying->SetTag("AnimatedTarget");
    // Out of moves with the target unmet: the flight is awaited.
    moves->SetValue(0);
    fx.Frames(5);
    EXPECT_EQ(State(), GameState::Playing);
    // The flight brings the last piece: the targets are met while the object still flies.
    CollectColor0(3);
    fx.Frame();
    EXPECT_EQ(State(), GameState::PreWin);
    engine::Object::Destroy(flying);
}

TEST_F(LevelCourseTest, LossesAreCountedUpToTheSettingsCap) {
    Start({.gameSettings = R"({"failAttempts": 2,
        "fallingCurve": {"keys": [{"time": 0, "value": 10}, {"time": 1, "value": 10}]}})"});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    std::vector<int> counted;
    for (int loss = 0; loss < 3; ++loss) {
        moves->SetValue(0);
        levelManager->SetGameState(GameState::Playing);
        fx.Frame();
        EXPECT_EQ(State(), GameState::GameOver);
        counted.push_back(levelManager->failAttempts);
    }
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
    for (const Case& c : {Case{1, 0}, Case{last, 1}, Case{last, 1}, Case{last - 1, 0}}) {
        SCOPED_TRACE(c.level);
        levelManager->levelNum = c.level;
        levelManager->SetGameState(GameState::Win);
        expected += c.added;
        EXPECT_EQ(levelManager->allLevelsCompleteCount, expected);
        EXPECT_EQ(PlayerPrefs::GetInt("allLevelsCompleteCount", 0), expected);
    }
}

TEST_F(LevelCourseTest, PreWinGivesSelectedBoostersBackAndPutsThePauseMenuAway) {
    Start();
    auto* pauseButton = engine::GameObject::Create("PauseButton");
    auto* pauseMenu = engine::GameObject::Create("PauseMenu");
    pauseButton->SetActive(false);
    levelManager->pauseButton = pauseButton;
    levelManager->pauseMenu = pauseMenu;
    auto* armed = engine::GameObject::Create("Bomb")->AddComponent<Scripts::Boosts::BoostButton>();
    armed->boostType = BoostType::Bomb;
    armed->count = 2;
    armed->selected = true;
    auto* idle = engine::GameObject::Create("Rocket")->AddComponent<Scripts::Boosts::BoostButton>();
    idle->count = 4;
    levelManager->boosters = {armed, idle};
    gameManager->boostTypesGame = {BoostType::Bomb};
    PlayerPrefs::SetInt("LoseStreak", 3);

    levelManager->SetGameState(GameState::PreWin);
    EXPECT_FALSE(armed->selected);
    EXPECT_EQ(armed->count, 3);
    EXPECT_EQ(idle->count, 4);
    EXPECT_TRUE(gameManager->boostTypesGame.empty());
    EXPECT_FALSE(pauseMenu->activeSelf());
    EXPECT_TRUE(pauseButton->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("LoseStreak", -1), 0);
}

// --- the end-of-level cascade ----------------------------------------------------------------------------

TEST(LevelCascadeTest, TheRollBandsGivePinwheelBombAndRocket) {
    using Scripts::LevelManager;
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

class LevelCascadePassesTest : public LevelCourseTest, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(LevelCascadePassesTest, TheCascadeConvertsFiveToTenBlocksAPassUntilNoMoveIsLeft) {
    const CascadeCase& c = GetParam();
    Start({.rows = std::vector<std::string>(6, "012301"), .moves = c.moves});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    levelManager->SetGameState(GameState::PreWinAnimation);
    ASSERT_TRUE(RunUntilState(GameState::Win, 60));
    EXPECT_EQ(moves->value, 0);
    // Each firing round sees the bonuses made so far; the rounds' totals give the passes.
    std::vector<int> totals = CountingBonus::firedWithOnBoard;
    totals.erase(std::unique(totals.begin(), totals.end()), totals.end());
    std::vector<int> passes;
    for (size_t i = 0; i < totals.size(); ++i) passes.push_back(totals[i] - (i ? totals[i - 1] : 0));
    EXPECT_EQ(passes, c.passes);
    int converted = 0;
    for (int pass : c.passes) converted += pass;
    EXPECT_EQ(BonusesOnBoard(), converted);
}

INSTANTIATE_TEST_SUITE_P(MovesLeft, LevelCascadePassesTest,
                         ::testing::Values(CascadeCase{3, {5}}, CascadeCase{25, {10, 10, 5}}),
                         [](const auto& info) { return std::to_string(info.param.moves) + "Moves"; });

TEST_F(LevelCourseTest, ACascadeWithNoPlainBlockLeftSpendsTheMovesAndWins) {
    Start({.rows = {"RRR", "RRR"}, .moves = 4, .targetCount = 0});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    levelManager->SetGameState(GameState::PreWinAnimation);
    ASSERT_TRUE(RunUntilState(GameState::Win, 5));
    EXPECT_EQ(moves->value, 0);
    EXPECT_EQ(levelManager->movesBeforePreWin, 4);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: no block left for the cascade; the remaining moves are spent."));
}

// --- regeneration and boosters ---------------------------------------------------------------------------

TEST_F(LevelCourseTest, PreLevelBoostersArePlacedOnTheFirstPlayingOnlyNotAfterARegeneration) {
    Start({.boosters = {BoostType::Bomb, BoostType::Rocket}});
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    fx.Frames(FramesFor(0.5));
    EXPECT_EQ(BonusesOnBoard(), 2);
    EXPECT_TRUE(gameManager->boostTypes.empty());
    EXPECT_TRUE(levelManager->boostSetup);

    auto* banner = engine::GameObject::Create("RegenText");
    banner->SetActive(false);
    levelManager->regenText = banner;
    gameManager->boostTypes = {BoostType::Pinwheel};
    levelManager->SetGameState(GameState::Regen);
    EXPECT_TRUE(banner->activeSelf());
    ASSERT_TRUE(RunUntilState(GameState::Playing, 3.2));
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
    std::shared_ptr<VantorSDK::Scripts::Popups::Alert> alert =
        alerts->CurrentAlert() ? alerts->CurrentAlert() : (alerts->Queue().empty() ? nullptr : alerts->Queue().back());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Leave Game?");
    EXPECT_EQ(alert->Message, "Are you sure you want to go back to the dashboard?");
    EXPECT_TRUE(alert->Cancelable);
    ASSERT_TRUE(alert->PositiveButton && alert->NegativeButton);
    EXPECT_EQ(alert->PositiveButton->Title, "Leave Game");
    EXPECT_EQ(alert->NegativeButton->Title, "Cancel");
    EXPECT_FALSE(alert->NegativeButton->Handler);
}

TEST_F(LevelCourseTest, DeveloperShortcutsDoNothingInAProductionBuildEvenWhenSwitchedOn) {
    Start();
    ASSERT_TRUE(RunUntilState(GameState::Playing, 1));
    levelManager->DebugSettings->enableShortcuts = true;
    levelManager->DebugSettings->Win = engine::KeyCode::W;
    levelManager->DebugSettings->Lose = engine::KeyCode::L;
    for (engine::KeyCode key : {levelManager->DebugSettings->Win, levelManager->DebugSettings->Lose}) {
        engine::Input::QueueKeyPress(key);
        fx.Frames(3);
        EXPECT_EQ(State(), GameState::Playing);
    }
    EXPECT_FALSE(Scripts::LevelManager::DeveloperToolsAllowed());
}

} // namespace
} // namespace Tessary::Testing
