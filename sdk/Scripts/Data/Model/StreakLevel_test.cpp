/*
 * Checks that a streak level is read from JSON with numbers sent as numbers or as text, that
 * levels compare by value, and that the bonus can be taken back out of a points total. Each test
 * builds its levels through StreakLevel::From, so the parsing also feeds the points test.
 */
#include "sdk/Scripts/Data/Model/StreakLevel.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

class StreakLevelTest : public RecordTest {};

TEST_F(StreakLevelTest, ReadsConvertsAndCompares) {
    auto level = StreakLevel::From(
        Json{{"level", 2}, {"requiredTokens", "5"}, {"rewardPercentage", 0.5}, {"tokenConsumptionRate", 1}});
    EXPECT_EQ(level.Level, 2);
    EXPECT_EQ(level.RequiredTokens, 5);
    // Decimals compare by value: 0.5 read from a JSON number equals 0.50 parsed from text.
    EXPECT_EQ(level.RewardPercentage, Decimal::Parse("0.50"));
    EXPECT_EQ(level.TokenConsumptionRate, 1);
    EXPECT_TRUE(level == StreakLevel::From(Json{{"level", 2}, {"requiredTokens", 5}, {"rewardPercentage", "0.50"},
                                                {"tokenConsumptionRate", 1}}));
    EXPECT_FALSE(level == StreakLevel::From(Json{{"level", 2}, {"requiredTokens", 5}, {"rewardPercentage", 0.25},
                                                 {"tokenConsumptionRate", 1}}));
    EXPECT_TRUE(level.Clone() == level);

    auto empty = StreakLevel::From(Json::object());
    EXPECT_EQ(empty.Level, 0);
    EXPECT_EQ(empty.RewardPercentage, Decimal());
    // Text that is no number is a format failure, while a value of the wrong JSON kind is a cast
    // failure.
    EXPECT_EQ(FailureOf([] { StreakLevel::From(Json{{"rewardPercentage", "a lot"}}); }).type, kFormat);
    EXPECT_EQ(FailureOf([] { StreakLevel::From(Json{{"level", Json::array()}}); }).type, kInvalidCast);
}

TEST_F(StreakLevelTest, MissingKeysLoggedInStagingBuilds) {
    UseStagingBuild();
    // The log names the absent keys only, so level is left out.
    StreakLevel::From(Json{{"level", 1}});
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "StreakLevel::From; missing keys are requiredTokens,rewardPercentage,tokenConsumptionRate"}));
}

TEST_F(StreakLevelTest, BasePointsBeforeBonus) {
    auto withBonus = [](Json percentage) { return StreakLevel::From(Json{{"rewardPercentage", percentage}}); };
    // 125 / (1 + 0.25) = 100.
    EXPECT_EQ(withBonus(0.25).GetBasePointsBeforeBonus(125), 100);
    // 5 / (1 + 1); rounding halves up would give 3.
    EXPECT_EQ(withBonus(1).GetBasePointsBeforeBonus(5), 2);  // 2.5 to even
    EXPECT_EQ(withBonus(1).GetBasePointsBeforeBonus(7), 4);  // 3.5 to even
    EXPECT_EQ(withBonus(0).GetBasePointsBeforeBonus(9), 9);
    // a bonus of -100% leaves nothing to take out instead of dividing by zero
    EXPECT_EQ(withBonus(-1).GetBasePointsBeforeBonus(9), 9);
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
