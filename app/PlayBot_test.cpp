// Levels of the game's content played by the automatic player, whose taps go through the engine's input
// and the board's colliders like a person's, on boards that follow a seed.
#include "app/GameScene.h"
#include "app/PlayBot.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/testing/BoardFixture.h"
#include "game/Scripts/testing/LifecycleLog.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::LogType;
using Tessary::Scripts::GameState;
using Tessary::Scripts::LevelManager;
using VantorSDK::Scripts::Dashboard::PlayHandler;
using VantorSDK::Scripts::Game::GameHandler;
using VantorSDK::Scripts::Game::PlatformGameManager;

struct PlayedCase {
    const char* name;
    unsigned seed;
    int moves; // 0: the level's own
    bool won;
    int level = 1;
};

class PlayBotTest : public ::testing::TestWithParam<PlayedCase> {
protected:
    engine::testing::EngineFixture fx;
    std::optional<Tessary::Testing::LifecycleLog> lifecycle;
};

TEST_P(PlayBotTest, TheLevelIsPlayedToItsEndByTapsThroughTheInput) {
    const PlayedCase& c = GetParam();
    fx.options().resourcesRoot.clear(); // the game's own assets
    fx.Create();
    app::GameScene::Register();
    fx.Boot(
        [&](engine::Scene scene) {
            engine::GameObject::Create("Platform Game Manager")->AddComponent<PlatformGameManager>();
            // The SDK's side of the game scene, whose advert gate the out-of-moves offer goes through.
            auto* play = engine::GameObject::Create("Play Entry")->AddComponent<PlayHandler>();
            engine::GameObject::Create("Game Handler")->AddComponent<GameHandler>()->playHandler = play;
            VantorSDK::Scripts::Helper::DisplayLevelManager::SetCurrentLevel(c.level);
            app::GameScene::Build(scene);
            engine::Random::InitState(static_cast<int>(c.seed));
        },
        app::GameScene::kSceneName);
    lifecycle.emplace();
    fx.Frame();
    auto* manager = LevelManager::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(manager->levelLoaded);
    if (c.moves > 0) manager->moves->SetValue(c.moves);
    auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();

    ASSERT_TRUE(fx.RunUntil(
        [&] { return manager->GameState() == GameState::Win || manager->GameState() == GameState::GameOver; }, 60 * 300));
    const bool won = manager->GameState() == GameState::Win;
    EXPECT_EQ(won, c.won);
    EXPECT_GT(bot->taps, 0);
    // Every move came from a tap (a tapped bonus spends none; the bonuses' firings open move windows of
    // their own, so the level's move count is not the measure).
    EXPECT_GE(bot->taps, bot->movesMade);
    EXPECT_GT(bot->movesMade, 0);
    EXPECT_GE(manager->moveCounter, bot->movesMade);
    if (won) {
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  Win"));
        EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "complete", "win"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.StarsCount", -1), manager->Stars());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.Score", -1), manager->score->value);
    } else {
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  GameOver"));
        // Out of moves it continued once through the advert gate, then cancelled: one loss.
        EXPECT_EQ(bot->continues, 1);
        EXPECT_EQ(bot->cancels, 1);
        EXPECT_TRUE(fx.HasLine(LogType::Log, "KVGameHandler: OnWatchedAdContinue"));
        EXPECT_EQ(lifecycle->events, (std::vector<std::string>{"loaded", "start", "playing", "lose"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.StarsCount", -1), -1);
        EXPECT_EQ(manager->MovesLeft(), 0);
    }
    EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeded, PlayBotTest,
                         ::testing::Values(PlayedCase{"Won", 1, 0, true},
                                           // With the bonuses the first level is won even from two moves.
                                           PlayedCase{"LostInOneMove", 7, 1, false, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player's choice on small boards: a bonus touching another first, then any standing bonus, then a
// block of the largest group; and what it tells of the bonuses.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> rows;
    std::vector<engine::Vector2Int> tapped; // any of these
    bool onBonus;
};

class PlayBotChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PlayBotChoiceTest, TheFirstTapGoesWhereThePlayerRuleSays) {
    const ChoiceCase& c = GetParam();
    Tessary::Testing::BoardFixture board;
    board.Boot();
    board.AddTapInput();
    board.Load(c.rows);
    for (int y = 0; y < board.field->size.y; ++y)
        for (int x = 0; x < board.field->size.x; ++x)
            if (auto* rocket = dynamic_cast<Tessary::Scripts::Items::Rocket*>(board.At(x, y))) rocket->SetHorizontal(true);
    board.moves->SetValue(5);
    board.levelManager->SetGameState(GameState::Playing);
    board.fx.Frames(2);

    std::vector<Tessary::Scripts::Items::Item*> touched;
    LevelManager::OnItemTouched +=
        rt::Delegate<Tessary::Scripts::Items::Item*>([&](Tessary::Scripts::Items::Item* item) { touched.push_back(item); }, "test");
    std::vector<std::string> said;
    auto* bot = engine::GameObject::Create("Player")->AddComponent<app::PlayBot>();
    bot->say = [&](const std::string& line) { said.push_back(line); };
    ASSERT_TRUE(board.fx.RunUntil([&] { return !touched.empty(); }, 30));
    bool expected = false;
    for (engine::Vector2Int cell : c.tapped) expected = expected || touched[0]->pos == cell;
    EXPECT_TRUE(expected) << "tapped " << touched[0]->pos.x << ", " << touched[0]->pos.y;
    EXPECT_EQ(bot->bonusTaps, c.onBonus ? 1 : 0);
    board.fx.Frames(120);
    int bonuses = 0;
    for (const auto& row : c.rows) bonuses += static_cast<int>(std::count(row.begin(), row.end(), 'R'));
    // Later moves may form more.
    EXPECT_GE(bot->bonusesFormed, bonuses);
    for (const auto& row : c.rows)
        for (size_t x = 0; x < row.size(); ++x)
            if (row[x] == 'R') {
                const std::string cell = "(" + std::to_string(x) + ", " + std::to_string(&row - c.rows.data()) + ")";
                EXPECT_NE(std::find(said.begin(), said.end(), "bonus formed: Rocket at " + cell), said.end()) << cell;
            }
    if (c.onBonus) {
        EXPECT_GE(bot->bonusesFired, 1);
        EXPECT_NE(std::find_if(said.begin(), said.end(), [](const std::string& line) { return line.rfind("bonus fired: Rocket at ", 0) == 0; }),
                  said.end());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PlayBotChoiceTest,
    ::testing::Values(ChoiceCase{"APairBeforeALoneBonusAndAGroup", {"R0012", "12312", "23RR3"}, {{2, 2}, {3, 2}}, true},
                      ChoiceCase{"ALoneBonusBeforeTheLargestGroup", {"00012", "12312", "2301R"}, {{4, 2}}, true},
                      ChoiceCase{"TheLargestGroupWithoutABonus", {"00012", "12312", "23013"}, {{0, 0}, {1, 0}, {2, 0}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
