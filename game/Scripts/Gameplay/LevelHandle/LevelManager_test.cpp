#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <gtest/gtest.h>

using Tessary::Scripts::LevelManager;
using VantorSDK::Scripts::Helper::DisplayLevelManager;
using engine::LogType;
using engine::PlayerPrefs;

// Older progress: the real level 50 after two wins of the last of 100 levels, and a stray cycle count.
TEST(LevelManagerTest, TheLegacyProgressIsConvertedOnceWhenTheLevelIsFirstRead) {
    engine::testing::EngineFixture fx;
    fx.Create();
    PlayerPrefs::SetInt("allLevelsCompleteCount", 2);
    PlayerPrefs::SetInt("OpenLevel", 50);
    PlayerPrefs::SetInt("GameReplayCount", 3);
    // The level manager wakes with the first scene, before anything (the start-up's first-run test, or
    // the read below) reads the level.
    fx.Boot([](engine::Scene) { engine::GameObject::Create("Level")->AddComponent<LevelManager>(); });

    const int expected = 50 + 2 * (100 - 30 + 1);
    EXPECT_EQ(DisplayLevelManager::currentLevel(), expected);
    EXPECT_EQ(engine::Object::FindObjectOfType<LevelManager>()->allLevelsCompleteCount, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), expected);
    EXPECT_EQ(PlayerPrefs::GetInt("GameReplayCount"), 0); // dropped, not folded
    EXPECT_TRUE(fx.HasLine(LogType::Log, "Convert Legacy running"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "DisplayLevelManager : newRealLevel = " + std::to_string(expected)));

    fx.ClearLines();
    fx.Restart([](engine::Scene) { engine::GameObject::Create("Level")->AddComponent<LevelManager>(); });
    EXPECT_EQ(DisplayLevelManager::currentLevel(), expected);
    EXPECT_FALSE(fx.HasLine(LogType::Log, "Convert Legacy running")); // once per installation
}
