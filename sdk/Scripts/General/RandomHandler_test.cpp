/*
 * Pins the seeding rules and the named table of generators. Expected draws come from a separate
 * engine seeded with 0 and mapped with the same arithmetic, so the seeding test compares exact
 * values and not just ranges. A new boot empties the table, which lets one test check two kinds of
 * run.
 */
#include "sdk/Scripts/General/RandomHandler.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Helper::RandomHandler;

namespace {
// The first draws of a seed-0 generator mapped onto 0..9.
std::vector<int> SeedZeroDraws(int n) {
    std::mt19937 reference(0);
    std::vector<int> draws;
    // Mirrors GetRandomInt for a range of 10: a draw of 2^31 maps to 5.
    for (int i = 0; i < n; ++i) draws.push_back(static_cast<int>((std::uint64_t{reference()} * 10) >> 32));
    return draws;
}
} // namespace

TEST(RandomHandlerTest, DebugBuildsAndTestScenariosRepeatTheSeedZeroSequence) {
    {
        engine::testing::EngineFixture fx;
        fx.options().isDebugBuild = true;
        fx.Boot();
        // A braced list is evaluated from left to right, so the two draws keep their order.
        std::vector<int> draws = {RandomHandler::GetRandomInt(0, 10), RandomHandler::GetRandomInt(0, 10)};
        EXPECT_EQ(draws, SeedZeroDraws(2));
        RandomHandler::Discard(std::nullopt); // the empty name
        // The name was discarded, so a fresh generator starts at the first draw again.
        EXPECT_EQ(RandomHandler::GetRandomInt(0, 10, std::nullopt), SeedZeroDraws(1)[0]);
        EXPECT_EQ(RandomHandler::GetRandomInt(5, 5, "other"), 5);
    }
    engine::testing::EngineFixture fx;
    fx.Boot();
    EXPECT_TRUE(RandomHandler::Generators->empty()); // a boot starts afresh
    VantorSDK::Scripts::TestScenarios::TestLoops::IsTestScenario = true;
    EXPECT_EQ(RandomHandler::GetRandomInt(0, 10, "scenario"), SeedZeroDraws(1)[0]);
}

TEST(RandomHandlerTest, NamedGeneratorsAreKeptReplacedAndChecked) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    auto first = RandomHandler::GetRandom("a");
    EXPECT_EQ(RandomHandler::GetRandom("a"), first);
    auto mine = std::make_shared<std::mt19937>(42);
    RandomHandler::Replace("a", mine);
    EXPECT_EQ(RandomHandler::GetRandom("a"), mine);
    int made = 0;
    RandomHandler::RandomFactory = [&] {
        ++made;
        return std::make_shared<std::mt19937>(7);
    };
    // "b" is not in the table yet, so this lookup calls the factory once.
    RandomHandler::GetRandom("b");
    EXPECT_EQ(made, 1);

    // Gives the name of the parameter that an argument exception blames, or a marker text when the
    // call does not throw.
    auto paramOf = [](auto&& call) {
        try {
            call();
        } catch (const rt::ArgumentException& e) {
            return e.ParamName();
        }
        return std::string("<none>");
    };
    EXPECT_EQ(paramOf([] { RandomHandler::GetRandom(std::nullopt); }), "whichRng");
    EXPECT_EQ(paramOf([] { RandomHandler::Replace("a", nullptr); }), "newRng");
    EXPECT_EQ(paramOf([] { RandomHandler::GetRandomInt(3, 2); }), "minInclusive");
    for (int i = 0; i < 100; ++i) {
        int x = RandomHandler::GetRandomInt(-3, 4, "range");
        EXPECT_GE(x, -3);
        EXPECT_LT(x, 4);
    }
}
