/*
 * Tests reading a streak configuration, choosing tiers by tokens, the redeemable time, and
 * comparison and copying. One complete block serves as the starting point, and each test alters or
 * removes single keys to reach a particular branch. The fixed clock stands at 12:00 UTC on 1 May
 * 2024, so the times in the replies lie deliberately before or exactly at it.
 */
#include "sdk/Scripts/Data/Model/StreakConfig.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

// The reward share follows the level number, so level 2 gives 0.2, a bonus of 20%.
Json Level(int level, int requiredTokens) {
    return Json{{"level", level}, {"requiredTokens", requiredTokens}, {"rewardPercentage", 0.1 * level},
                {"tokenConsumptionRate", 1}};
}

// The levels are out of order on purpose, so that reading has to sort them. The points became
// redeemable an hour before the fixed clock.
Json Block() {
    return Json{{"streakLevels", Json::array({Level(3, 20), Level(1, 0), Level(2, 5)})},
                {"streakPoints", 40},
                {"streakTokens", 10},
                {"streakPointsRedeemableAt", "2024-05-01T11:00:00Z"},
                {"redeemIntervalDays", 7}};
}

Json Reply(Json block) { return Json{{"streakConfig", std::move(block)}}; }

class StreakConfigTest : public RecordTest {};

TEST_F(StreakConfigTest, ReadsAndSortsTheLevels) {
    auto config = StreakConfig::From(Reply(Block()));
    ASSERT_EQ(config->Levels.size(), 3u);
    EXPECT_EQ(config->Levels[0].Level, 1);
    EXPECT_EQ(config->Levels[1].Level, 2);
    EXPECT_EQ(config->Levels[2].Level, 3);
    EXPECT_EQ(config->Points, 40);
    EXPECT_EQ(config->Tokens, 10);
    EXPECT_EQ(config->NextRedeemableTimeUtc, Utc(2024, 5, 1, 11));
    EXPECT_EQ(config->RedeemIntervalDays, 7);
    // With 10 tokens, level 2 (5 needed) is met and level 3 (20 needed) is not.
    EXPECT_EQ(config->CurrentLevel().Level, 2);
    EXPECT_EQ(config->NextLevelRequirements().Level, 3);
    // Both conditions hold: 11:00 has passed and there are 40 points.
    EXPECT_TRUE(config->CanRedeem());
}

TEST_F(StreakConfigTest, TiersByTokens) {
    struct Case {
        int tokens;
        int current;
        int next;
    };
    // Each row gives tokens, current level and next level. At 20 the top requirement is met
    // exactly, so both answers are 3. At -1 no requirement is met: the current level falls back to
    // the first, and the first is also the next one to reach.
    const Case cases[] = {{0, 1, 2}, {10, 2, 3}, {20, 3, 3}, {25, 3, 3}, {-1, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tokens);
        auto block = Block();
        block["streakTokens"] = c.tokens;
        block["streakLevels"] = Json::array({Level(1, 0), Level(2, 5), Level(3, 20)});
        auto config = StreakConfig::From(Reply(block));
        EXPECT_EQ(config->CurrentLevel().Level, c.current);
        EXPECT_EQ(config->NextLevelRequirements().Level, c.next);
    }
    // The empty configuration has no level to fall back on, so both lookups raise instead of
    // returning a reference.
    EXPECT_EQ(FailureOf([] { StreakConfig::Empty()->CurrentLevel(); }).type, kInvalidOperation);
    EXPECT_EQ(FailureOf([] { StreakConfig::Empty()->NextLevelRequirements(); }).type, kInvalidOperation);
}

TEST_F(StreakConfigTest, RedeemIntervalAndRedeemableTime) {
    auto block = Block();
    block.erase("redeemIntervalDays");
    EXPECT_EQ(StreakConfig::From(Reply(block))->RedeemIntervalDays, 15);
    // The key now exists, so its null is converted to 0 and the default of 15 is not used.
    block["redeemIntervalDays"] = nullptr;
    EXPECT_EQ(StreakConfig::From(Reply(block))->RedeemIntervalDays, 0);

    block["streakPointsRedeemableAt"] = "2024-05-01T13:00:00";
    // The text carries no zone, so it is read as local time: 13:00 at one hour ahead of UTC is
    // 12:00 UTC.
    localOffset = std::chrono::minutes(60); // local time without an offset
    EXPECT_EQ(StreakConfig::From(Reply(block))->NextRedeemableTimeUtc, Utc(2024, 5, 1, 12));
    // The redeemable time now equals the clock, which shows that the limit is inclusive.
    EXPECT_TRUE(StreakConfig::From(Reply(block))->CanRedeem());
    block["streakPoints"] = 0;
    // The time condition still holds, so the missing points alone decide.
    EXPECT_FALSE(StreakConfig::From(Reply(block))->CanRedeem());
}

// Unlike the quest configuration, a damaged block raises here and does not become an empty one.
// The table pins the failure type of each kind of damage.
TEST_F(StreakConfigTest, TheBlockDoesNotDegrade) {
    struct Case {
        const char* what;
        Json reply;
        const char* failure;
    };
    // Both helpers start from a fresh block, so no row carries over the damage of another.
    auto without = [](const char* key) { auto b = Block(); b.erase(key); return Reply(b); };
    auto with = [](const char* key, Json value) { auto b = Block(); b[key] = std::move(value); return Reply(b); };
    const Case cases[] = {
        {"no block", Json{{"other", 1}}, kNullReference},
        {"null block", Reply(nullptr), kNullReference},
        {"block not a dictionary", Reply("x"), kInvalidCast},
        {"no levels", without("streakLevels"), kArgumentNull},
        {"levels not a list", with("streakLevels", Json::object()), kArgumentNull},
        {"level not a dictionary", with("streakLevels", Json::array({1})), kInvalidCast},
        {"no redeemable time", without("streakPointsRedeemableAt"), kArgumentNull},
        {"redeemable time a number", with("streakPointsRedeemableAt", 5), kInvalidCast},
        {"redeemable time unparsable", with("streakPointsRedeemableAt", "soon"), kFormat},
        {"points a list", with("streakPoints", Json::array()), kInvalidCast},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FailureOf([&] { StreakConfig::From(c.reply); }).type, c.failure);
    }
}

TEST_F(StreakConfigTest, EqualityCloneAndMutate) {
    auto config = StreakConfig::From(Reply(Block()));
    auto other = Block();
    // Keeps every compared field the same, so only the interval could make the two differ.
    other["redeemIntervalDays"] = 30; // not compared
    EXPECT_TRUE(StreakConfig::Equals(config, StreakConfig::From(Reply(other))));
    EXPECT_TRUE(StreakConfig::Equals(config, config->Clone()));
    EXPECT_FALSE(StreakConfig::Equals(config, config->Mutate(41, 10)));
    EXPECT_FALSE(StreakConfig::Equals(config, nullptr));
    EXPECT_TRUE(StreakConfig::Equals(nullptr, nullptr));
    auto fewerLevels = Block();
    // Removes level 3, the first in reply order, leaving levels 1 and 2 after sorting.
    fewerLevels["streakLevels"].erase(0);
    EXPECT_FALSE(StreakConfig::Equals(config, StreakConfig::From(Reply(fewerLevels))));

    auto mutated = config->Mutate(1, 2);
    EXPECT_EQ(mutated->Points, 1);
    EXPECT_EQ(mutated->Tokens, 2);
    EXPECT_EQ(mutated->Levels, config->Levels);
    // The source keeps its 40 points, because the change was made on a copy.
    EXPECT_EQ(config->Points, 40);
}

TEST_F(StreakConfigTest, EmptyIsSharedAndFarAway) {
    // Compares the pointers, so both calls must return the same object and not merely equal ones.
    EXPECT_EQ(StreakConfig::Empty(), StreakConfig::Empty());
    EXPECT_TRUE(StreakConfig::Empty()->IsEmpty());
    EXPECT_EQ(StreakConfig::Empty()->RedeemIntervalDays, 15);
    // Two things prevent redeeming: there are no points, and the time lies a year after first use.
    EXPECT_FALSE(StreakConfig::Empty()->CanRedeem());
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
