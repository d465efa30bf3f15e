/*
 * Checks the progress manager against the engine's preference store: the key format, what a win
 * writes, the search for the first unwon level and the current level's one-time default. What the
 * search finds depends on which instance is asked, since the cached counter lives in the object
 * while the stars live in PlayerPrefs.
 */
#include "game/Scripts/MapScripts/PlayerPrefsMapProgressManager.h"

#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

using Tessary::Scripts::PlayerPrefsMapProgressManager;
using engine::PlayerPrefs;

namespace {

class ProgressStoreTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
    // Writes stars straight to the store, leaving LastLevel and any manager's cached counter
    // alone, so a test can set up wins without the code under test.
    static void Won(const std::vector<int>& levels) {
        for (int level : levels) PlayerPrefs::SetInt(PlayerPrefsMapProgressManager::StarsKey(level), 1);
    }
};

} // namespace

// Three digits are a minimum, not a width to cut to: 7 is padded to 007 while 1234 stays whole.
TEST_F(ProgressStoreTest, LevelKeysHaveAtLeastThreeDigits) {
    struct Case {
        int level;
        const char* stars;
        const char* score;
    };
    const Case cases[] = {
        {7, "Level.007.StarsCount", "Level.007.Score"},
        {12, "Level.012.StarsCount", "Level.012.Score"},
        {300, "Level.300.StarsCount", "Level.300.Score"},
        {1234, "Level.1234.StarsCount", "Level.1234.Score"},
        {0, "Level.000.StarsCount", "Level.000.Score"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerPrefsMapProgressManager::StarsKey(c.level), c.stars);
        EXPECT_EQ(PlayerPrefsMapProgressManager::ScoreKey(c.level), c.score);
    }
}

TEST_F(ProgressStoreTest, AWinStoresStarsAndScoreAndMovesLastLevelOnlyPastAGap) {
    struct Case {
        const char* name;
        std::vector<int> wonBefore;
        int lastLevelBefore; // 0: not stored
        int expectedLastLevel;
    };
    const Case cases[] = {
        {"earlier levels not won", {1, 2, 3}, 0, 12},   // the first level without stars is 4
        {"every earlier level won", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, 5, 5}, // the first without stars is 13
        {"a fresh store", {}, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, so each starts from an empty one.
        PlayerPrefs::DeleteAll();
        Won(c.wonBefore);
        if (c.lastLevelBefore) PlayerPrefs::SetInt("LastLevel", c.lastLevelBefore);
        // A new manager searches from 0. In the second case the new stars on 12 complete the run 1
        // to 12, the search ends at 13 and LastLevel stays 5.
        PlayerPrefsMapProgressManager progress;
        progress.SaveLevelStarsCount(12, 2, 1500);
        fx.Restart(); // stored, not only held in memory
        EXPECT_EQ(PlayerPrefs::GetInt("Level.012.StarsCount"), 2);
        EXPECT_EQ(PlayerPrefs::GetInt("Level.012.Score"), 1500);
        EXPECT_EQ(PlayerPrefs::GetInt("LastLevel"), c.expectedLastLevel);
        EXPECT_EQ(PlayerPrefsMapProgressManager().LoadLevelStarsCount(12), 2);
    }
}

TEST_F(ProgressStoreTest, ReadingStarsTheLastLevelAndTheOtherStoreOperations) {
    PlayerPrefsMapProgressManager progress;
    EXPECT_EQ(progress.LoadLevelStarsCount(0), 1); // level 0 always counts as won
    EXPECT_EQ(progress.LoadLevelStarsCount(5), 0);
    // Level 0 reads 1, so the search steps over it and stops at 1.
    EXPECT_EQ(progress.GetLastLevel(), 1);

    progress.SaveLevelStarsCount(1, 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("Level.001.Score"));
    Won({2, 3});
    // Saving level 1 left the counter at 2; the stars on 2 and 3 now carry it to 4.
    EXPECT_EQ(progress.GetLastLevel(), 4);
    EXPECT_EQ(progress.tempsaveCounter, 4); // later searches start here

    progress.ClearLevelProgress(2);
    EXPECT_EQ(progress.LoadLevelStarsCount(2), 0);
    // The search starts at 4 and does not look back at the cleared level 2.
    EXPECT_EQ(progress.GetLastLevel(), 4);
    EXPECT_EQ(PlayerPrefsMapProgressManager().GetLastLevel(), 2); // a fresh search finds the gap

    progress.OpenAllLevels();
    EXPECT_EQ(progress.LoadLevelStarsCount(999), 3);
    EXPECT_EQ(progress.LoadLevelStarsCount(1000), 0);
    // From 4 the counter climbs over the stars up to 999 and stops at 1000.
    EXPECT_EQ(progress.GetLastLevel(), 1000);

    for (int i = 0; i < 50; ++i) {
        int level = progress.RandomLevel();
        EXPECT_GE(level, 10);
        // 300 is the number of authored levels, which the draw may reach.
        EXPECT_LE(level, 300);
        EXPECT_EQ(progress.randomLevel, level);
    }
}

TEST_F(ProgressStoreTest, TheCurrentLevelStartsFromTheDisplayedLevelsRealLevel) {
    PlayerPrefs::SetInt("ConvertedCompleteFlag", 1); // no legacy conversion
    PlayerPrefs::SetInt("OpenLevel", 305);            // five past the last of 300 levels
    PlayerPrefsMapProgressManager progress;
    EXPECT_EQ(progress.CurrentLevel(), 34);
    PlayerPrefs::SetInt("OpenLevel", 2);
    EXPECT_EQ(progress.CurrentLevel(), 34); // taken once
    progress.SetCurrentLevel(7);
    EXPECT_EQ(progress.CurrentLevel(), 7);
}
