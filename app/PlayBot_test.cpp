// Levels of the game's content played by the automatic player, whose taps go through the engine's input
// and the board's colliders like a person's, on boards that follow a seed.
#include "app/GameScene.h"
#include "app/PlayBot.h"

#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/testing/EngineFixture.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Game/GameHandler.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"

#include <gtest/gtest.h>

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
};

class PlayBotTest : public ::testing::TestWithParam<PlayedCase> {
protected:
    engine::testing::EngineFixture fx;
    std::vector<std::string> lifecycle;

    void Watch(engine::RunStatic<rt::Event<>>& event, const char* name) {
        *event += rt::Delegate<>([this, name] { lifecycle.emplace_back(name); });
    }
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
            app::GameScene::Build(scene);
            engine::Random::InitState(static_cast<int>(c.seed));
        },
        app::GameScene::kSceneName);
    Watch(PlatformGameManager::OnGameLoaded, "loaded");
    Watch(PlatformGameManager::OnGameStart, "start");
    Watch(PlatformGameManager::OnGamePlaying, "playing");
    Watch(PlatformGameManager::OnGameComplete, "complete");
    Watch(PlatformGameManager::OnGameWin, "win");
    Watch(PlatformGameManager::OnGameLose, "lose");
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
    // Every move the level counted came from a tap.
    EXPECT_GE(bot->taps, manager->moveCounter);
    EXPECT_GT(manager->moveCounter, 0);
    if (won) {
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  Win"));
        EXPECT_EQ(lifecycle, (std::vector<std::string>{"loaded", "start", "playing", "complete", "win"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.StarsCount", -1), manager->Stars());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.Score", -1), manager->score->value);
    } else {
        EXPECT_TRUE(fx.HasLine(LogType::Log, "LevelManager: gamestate =  GameOver"));
        // Out of moves it continued once through the advert gate, then cancelled: one loss.
        EXPECT_EQ(bot->continues, 1);
        EXPECT_EQ(bot->cancels, 1);
        EXPECT_TRUE(fx.HasLine(LogType::Log, "KVGameHandler: OnWatchedAdContinue"));
        EXPECT_EQ(lifecycle, (std::vector<std::string>{"loaded", "start", "playing", "lose"}));
        EXPECT_EQ(engine::PlayerPrefs::GetInt("Level.001.StarsCount", -1), -1);
        EXPECT_EQ(manager->MovesLeft(), 0);
    }
    EXPECT_EQ(fx.CountLines(LogType::Exception), 0u);
}

INSTANTIATE_TEST_SUITE_P(Seeded, PlayBotTest,
                         ::testing::Values(PlayedCase{"Won", 1, 0, true}, PlayedCase{"LostInTwoMoves", 1, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
