#include "tools/levelgen/LevelGenerator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Committed(int num) {
    std::ifstream in(std::filesystem::path(TESSARY_SOURCE_DIR) / "assets/Resources/Levels" /
                     ("Level_" + std::to_string(num) + ".json"), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelGeneratorTest, TheCommittedLevelsAreWhatTheGeneratorWrites) {
    for (int num = 1; num <= levelgen::kLevelCount; ++num)
        ASSERT_EQ(Committed(num), levelgen::Format(levelgen::Level(num)))
            << "Level_" << num << ".json differs: run build/tools/levelgen/levelgen and commit its output";
}

TEST(LevelGeneratorTest, TheSameNumberAlwaysGivesTheSameLevelAndNeighboursDiffer) {
    EXPECT_EQ(levelgen::Format(levelgen::Generate(123)), levelgen::Format(levelgen::Generate(123)));
    EXPECT_NE(levelgen::Format(levelgen::Generate(123)), levelgen::Format(levelgen::Generate(124)));
    EXPECT_THROW(levelgen::Generate(levelgen::HandMadeCount()), std::out_of_range);
    EXPECT_THROW(levelgen::Generate(levelgen::kLevelCount + 1), std::out_of_range);
}

} // namespace
