#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using Tessary::Scripts::BoostType;
using Tessary::Scripts::GameManager;

namespace {

class GameManagerTest : public engine::testing::EngineTest {
protected:
    // The game scene as the editor set it up: its own copy of the game manager.
    static void GameScene(engine::Scene) { engine::GameObject::Create("GameManager")->AddComponent<GameManager>(); }
};

} // namespace

TEST_F(GameManagerTest, TheFirstInstanceLivesOnAcrossSceneLoadsAndLaterCopiesRemoveThemselves) {
    fx.Create();
    engine::SceneManager::RegisterScene("game", GameScene);
    fx.Boot(GameScene, "game");
    auto* first = GameManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(first->totalLevels, 300); // the game's configured level count
    EXPECT_EQ(first->gameObject()->scene().name(), engine::SceneManager::kPersistentSceneName);

    first->restartedLevel = 12;
    first->win = true;
    first->boostTypes = {BoostType::Rocket, BoostType::Bomb};
    first->boostTypesGame = {BoostType::Hammer};
    first->MapProgressManager().SetCurrentLevel(12);

    engine::SceneManager::LoadScene("game"); // the game scene reloaded, with its copy
    fx.Frames(2);
    EXPECT_EQ(GameManager::Instance(), first);
    EXPECT_EQ(engine::Object::FindObjectsOfType<GameManager>(true).size(), 1u);
    EXPECT_EQ(engine::GameObject::Find("GameManager"), first->gameObject()); // the copy's object is gone too
    EXPECT_EQ(first->restartedLevel, 12);
    EXPECT_TRUE(first->win);
    EXPECT_EQ(first->boostTypes, (std::vector<BoostType>{BoostType::Rocket, BoostType::Bomb}));
    EXPECT_EQ(first->boostTypesGame, std::vector<BoostType>{BoostType::Hammer});
    EXPECT_EQ(first->MapProgressManager().CurrentLevel(), 12);
}

TEST_F(GameManagerTest, AnEditorSetLevelCountIsKept) {
    fx.Boot([](engine::Scene) {
        auto* manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        manager->totalLevels = 120;
    });
    EXPECT_EQ(GameManager::Instance()->totalLevels, 120);
}
