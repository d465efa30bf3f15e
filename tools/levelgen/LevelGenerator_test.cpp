/*
 * Tests that hold the level generator to its committed output and to the rules of its level
 * design. One compares each level's formatted text with its JSON file, one checks that generation
 * is repeatable and bounded, and the last scans the boards and goals of all levels for obstacles.
 * They work from the level number alone, so no state passes between them.
 */
#include "tools/levelgen/LevelGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads in binary so that line endings count in the comparison. A file that can't be opened gives
// an empty string, which then shows up as a mismatch.
std::string Committed(int num) {
    std::ifstream in(std::filesystem::path(TESSARY_SOURCE_DIR) / "assets/Resources/Levels" /
                         ("Level_" + std::to_string(num) + ".json"),
                     std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelGeneratorTest, TheCommittedLevelsAreWhatTheGeneratorWrites) {
    // ASSERT stops at the first level that differs, so a generator change that affects many levels
    // reports one, not hundreds.
    for (int num = 1; num <= levelgen::kLevelCount; ++num)
        ASSERT_EQ(Committed(num), levelgen::Format(levelgen::Level(num)))
            << "Level_" << num << ".json differs: run build/tools/levelgen/levelgen and commit its output";
}

TEST(LevelGeneratorTest, TheSameNumberAlwaysGivesTheSameLevelAndNeighboursDiffer) {
    EXPECT_EQ(levelgen::Format(levelgen::Generate(123)), levelgen::Format(levelgen::Generate(123)));
    EXPECT_NE(levelgen::Format(levelgen::Generate(123)), levelgen::Format(levelgen::Generate(124)));
    // The two numbers just outside the generated range: the last hand-made level and, with 300
    // levels, 301.
    EXPECT_THROW(levelgen::Generate(levelgen::HandMadeCount()), std::out_of_range);
    EXPECT_THROW(levelgen::Generate(levelgen::kLevelCount + 1), std::out_of_range);
}

// Each obstacle comes in on the hand-made level that teaches it (the tutorials are written for those
// boards), with its goal; the generated levels mix them in from then on.
TEST(LevelGeneratorTest, ObstaclesComeInOnTheirOwnLevelsAndTheGeneratedOnesMixThemIn) {
    struct Kind {
        char cell;
        levelgen::GoalKind goal;
        int firstLevel;
    };
    const Kind kinds[] = {{'B', levelgen::GoalKind::Box, 3},   {'G', levelgen::GoalKind::Glass, 4},
                          {'J', levelgen::GoalKind::Jelly, 6}, {'a', levelgen::GoalKind::Layered, 7},
                          {'A', levelgen::GoalKind::Fish, 8},  {'S', levelgen::GoalKind::Snail, 9}};
    auto places = [](const levelgen::LevelSpec& level, char cell) {
        // 'a' stands for the whole range 'a' to 'f', so a layered block of any colour counts;
        // other kinds match their one character.
        for (const auto& row : level.rows)
            for (char c : row)
                if (c == cell || (cell == 'a' && c >= 'a' && c <= 'f')) return true;
        return false;
    };
    auto wants = [](const levelgen::LevelSpec& level, levelgen::GoalKind goal) {
        for (const auto& g : level.goals)
            if (g.kind == goal) return true;
        return false;
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.cell);
        // Levels count from 1, so 0 means not seen yet; a kind that is never placed fails the
        // comparison with firstLevel below.
        int first = 0, generated = 0;
        for (int num = 1; num <= levelgen::kLevelCount; ++num) {
            const levelgen::LevelSpec level = levelgen::Level(num);
            // Has to come before the skip below, which would pass over just the levels this is
            // meant to catch.
            if (wants(level, kind.goal)) {
                EXPECT_TRUE(places(level, kind.cell)) << "level " << num << ": a goal without its obstacle";
            }
            if (!places(level, kind.cell)) continue;
            if (!first) first = num;
            if (num > levelgen::HandMadeCount()) ++generated;
        }
        EXPECT_EQ(first, kind.firstLevel);
        EXPECT_TRUE(wants(levelgen::Level(kind.firstLevel), kind.goal)) << "the first level has its goal";
        EXPECT_GE(generated, 20) << "the generated levels bring it too";
    }
    // The tap and the rocket group keep their plain boards.
    for (int num : {1, 2, 5})
        for (const Kind& kind : kinds)
            EXPECT_FALSE(places(levelgen::Level(num), kind.cell)) << num;
}

} // namespace
