/*
 * Checks that a level reply yields both the level's values and the reward configuration, and which
 * replies are refused. Tests edit the valid Reply and pass it through Read, which wraps the JSON
 * in a function result as From expects.
 */
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

// The level's keys and the configuration's keys share one flat object. adUnitIdList may be empty
// but must be present, or reading the configuration throws.
Json Reply() {
    return Json{{"celebrationLevel", 2}, {"pointsAwarded", 40},     {"hasEarnedPeriodMax", true},
                {"streakPointsAwarded", 3}, {"vantorPoints", 1040}, {"adUnitIdList", Json::object()}};
}

class LevelCompletedResultTest : public RecordTest {
protected:
    // The wrapper is a local that outlives the From call, which takes it by pointer.
    static std::shared_ptr<LevelCompletedResult> Read(const Json& data) {
        CallableFunctionResult result(data);
        return LevelCompletedResult::From(&result);
    }
};

TEST_F(LevelCompletedResultTest, ReadsTheLevelKeysAndTheConfiguration) {
    auto level = Read(Reply());
    EXPECT_EQ(level->PointsAwarded, 40);
    EXPECT_TRUE(level->EarnedLoyaltyPoints);
    EXPECT_TRUE(level->HasEarnedPeriodMax);
    EXPECT_EQ(level->CelebrationLevel, 2);
    EXPECT_EQ(level->StreakPointsAwarded, 3);
    ASSERT_NE(level->RewardConfig, nullptr);
    EXPECT_EQ(level->RewardConfig->VantorPoints, 1040);
    // A search from the end limited to position 0 matches only at the start, so this tests the
    // prefix.
    EXPECT_EQ(level->ToString().rfind("RewardConfig: PartyPower: 0, ", 0), 0u);
    EXPECT_NE(level->ToString().find(", EarnedLoyaltyPoints: True, HasEarnedPeriodMax: True, CelebrationLevel: 2, "
                                     "PointsAwarded: 40, StreakPointsAwarded: 3"),
              std::string::npos);
}

TEST_F(LevelCompletedResultTest, PointsDecideEarned) {
    struct Case {
        Json points;
        bool earned;
    };
    // A null counts as 0 points and the text "7" is converted to 7, so only the latter earns.
    const Case cases[] = {{40, true}, {0, false}, {-5, false}, {nullptr, false}, {"7", true}};
    for (const auto& c : cases) {
        auto data = Reply();
        data["pointsAwarded"] = c.points;
        EXPECT_EQ(Read(data)->EarnedLoyaltyPoints, c.earned) << c.points.dump();
    }
    // With every level key gone the values fall back to zero and false, and the configuration is
    // still read.
    auto bare = Json{{"adUnitIdList", Json::object()}};
    auto level = Read(bare);
    EXPECT_EQ(level->PointsAwarded, 0);
    EXPECT_FALSE(level->HasEarnedPeriodMax);
    EXPECT_EQ(level->CelebrationLevel, 0);
    EXPECT_NE(level->RewardConfig, nullptr);
}

// Separates the kinds of failure: an object as points is a cast error, while text that is no
// number is a format error. A null pointer and a result holding null data also fail differently.
TEST_F(LevelCompletedResultTest, Failures) {
    auto noAds = Reply();
    noAds.erase("adUnitIdList");
    EXPECT_EQ(FailureOf([&] { Read(noAds); }).message, "UserRewardConfig::From: result is missing ad unit ids");
    auto badPoints = Reply();
    badPoints["pointsAwarded"] = Json::object();
    EXPECT_EQ(FailureOf([&] { Read(badPoints); }).type, kInvalidCast);
    auto badCelebration = Reply();
    badCelebration["celebrationLevel"] = "high";
    EXPECT_EQ(FailureOf([&] { Read(badCelebration); }).type, kFormat);
    EXPECT_EQ(FailureOf([] { LevelCompletedResult::From(nullptr); }).type, kArgumentNull);
    EXPECT_EQ(FailureOf([] { Read(Json()); }).message,
              "UserRewardConfig::From: result has no data, or it was not the expected type");
}

TEST_F(LevelCompletedResultTest, MissingKeysLoggedInStagingBuilds) {
    UseStagingBuild();
    auto data = Reply();
    data.erase("celebrationLevel");
    data.erase("streakPointsAwarded");
    Read(data);
    ASSERT_FALSE(errors.empty());
    // Names follow the order of the key list in From. Only the first line is checked, because From
    // logs its own keys before it reads the configuration.
    EXPECT_EQ(errors[0], "LevelCompletedResult; missing keys are celebrationLevel,streakPointsAwarded");
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
