/*
 * Reads logged lines back through a booted engine fixture, then runs the cycle test on null,
 * empty, non-repeating and repeating sequences, with a vector and a list to cover two iterator
 * kinds.
 */
#include "sdk/Scripts/Extensions/DebugExtensions.h"

#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

using VantorSDK::Scripts::Extensions::DebugExtensions;

TEST(DebugExtensionsTest, TaggedLinesAndTheCycleTestOverPositionsJAndTwoJPlusTwo) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    DebugExtensions::LogTagged("hello", "Run");
    DebugExtensions::LogErrorTagged("bad");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "[Run] hello"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "bad"));

    int a = 0, b = 0, c = 0;
    const std::vector<int*>* none = nullptr;
    EXPECT_FALSE(DebugExtensions::ContainsCycle(none));
    std::vector<int*> empty;
    EXPECT_FALSE(DebugExtensions::ContainsCycle(&empty));
    // Position 0 is compared with 2, then the fast walk steps to 3 and runs out, so the answer is
    // false before any further pair.
    std::vector<int*> distinct = {&a, &b, &c, &a}; // a at 0 and 3: not a compared pair
    EXPECT_FALSE(DebugExtensions::ContainsCycle(&distinct));
    std::list<int*> repeated = {&a, &b, &a}; // 0 and 2 are compared
    EXPECT_TRUE(DebugExtensions::ContainsCycle(&repeated));
    std::vector<int*> later = {&b, &a, &c, &c, &a}; // 1 and 4
    EXPECT_TRUE(DebugExtensions::ContainsCycle(&later));
}
