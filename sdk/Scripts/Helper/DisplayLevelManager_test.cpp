#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/Constants/GameConfig.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Data::GameConfig;
using VantorSDK::Scripts::Helper::DisplayLevelManager;
using engine::PlayerPrefs;

namespace {

// A booted engine whose store looks like a fresh installation, with N = 100 and O = 30 (L = 71).
class DisplayLevelManagerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        PlayerPrefs::DeleteAll(); // the start-up already read the level once
        GameConfig::SetNumLevels(100);
        GameConfig::SetLevelOffset(30);
    }
};

} // namespace

TEST_F(DisplayLevelManagerTest, DisplayedLevelsWrapIntoTheCycleAfterTheLastLevel) {
    struct Case {
        int numLevels, offset, display, real;
    };
    const Case cases[] = {
        {100, 30, -5, 1},  {100, 30, 0, 1},    {100, 30, 1, 1},    {100, 30, 100, 100}, {100, 30, 101, 30},
        {100, 30, 171, 100}, {100, 30, 172, 30}, {100, 30, 242, 100}, {100, 30, 243, 30},
        {300, 30, 301, 30}, {300, 30, 571, 300}, {100, 100, 150, 100},           // a cycle of one level
        {10, 20, 11, 10},   {10, 20, 500, 10},  // a cycle shorter than 1: the last level again
        {10, 0, 11, 1},     {0, 0, 5, 1},       // an offset or level count below 1 is clamped into 1..N
    };
    for (const auto& c : cases) {
        GameConfig::SetNumLevels(c.numLevels);
        GameConfig::SetLevelOffset(c.offset);
        EXPECT_EQ(DisplayLevelManager::ConvertDisplayToRealLevel(c.display), c.real)
            << "N=" << c.numLevels << " O=" << c.offset << " display " << c.display;
    }
}

TEST_F(DisplayLevelManagerTest, AFreshInstallationStartsAtLevelOneAndTheRolloverLeadsToTheOffset) {
    EXPECT_EQ(DisplayLevelManager::currentLevel(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("ConvertedCompleteFlag"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GameReplayCount", -1), 0);
    EXPECT_EQ(DisplayLevelManager::realLevel(), 1);

    DisplayLevelManager::SetCurrentLevel(101); // what the rollover test does
    EXPECT_EQ(DisplayLevelManager::realLevel(), 30);

    for (int stored : {0, -7}) {
        DisplayLevelManager::SetCurrentLevel(stored);
        EXPECT_EQ(DisplayLevelManager::currentLevel(), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), stored); // no clamping in the store
        EXPECT_EQ(DisplayLevelManager::realLevel(), 1);
    }
}

TEST_F(DisplayLevelManagerTest, PendingCyclesAreFoldedIntoTheDisplayedLevel) {
    // The legacy form: a real level plus completed cycles, folded by the first read.
    PlayerPrefs::SetInt("OpenLevel", 30);
    PlayerPrefs::SetInt("GameReplayCount", 2);
    EXPECT_EQ(DisplayLevelManager::currentLevel(), 30 + 2 * 71);
    EXPECT_EQ(PlayerPrefs::GetInt("OpenLevel"), 172);
    EXPECT_EQ(PlayerPrefs::GetInt("GameReplayCount"), 0);
    EXPECT_EQ(DisplayLevelManager::realLevel(), 30);

    // A count written later is folded at the next read.
    PlayerPrefs::SetInt("GameReplayCount", 1);
    EXPECT_EQ(DisplayLevelManager::currentLevel(), 172 + 71);
    EXPECT_EQ(PlayerPrefs::GetInt("GameReplayCount"), 0);
}

TEST_F(DisplayLevelManagerTest, AGamesOwnConversionRunsOnceAndDropsWhatItLeavesPending) {
    PlayerPrefs::SetInt("OpenLevel", 40);
    PlayerPrefs::SetInt("GameReplayCount", 5);
    int runs = 0;
    DisplayLevelManager::ConvertLegacyLevel = [&] {
        ++runs;
        // A conversion may read the level itself without starting again or folding the count.
        DisplayLevelManager::SetCurrentLevel(DisplayLevelManager::ConvertRealLevelToDisplayLevel(1, 100, 40));
        EXPECT_EQ(DisplayLevelManager::currentLevel(), 40 + 71);
    };
    EXPECT_EQ(DisplayLevelManager::currentLevel(), 111);
    EXPECT_EQ(DisplayLevelManager::currentLevel(), 111);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(PlayerPrefs::GetInt("GameReplayCount"), 0);

    // Real level to displayed level: the caller's old level count, the current offset.
    EXPECT_EQ(DisplayLevelManager::ConvertRealLevelToDisplayLevel(0, 12345, 17), 17);
    EXPECT_EQ(DisplayLevelManager::ConvertRealLevelToDisplayLevel(3, 200, 50), 50 + 3 * 171);
}
