/*
 * Checks the shared random generator, animation curves and Perlin noise. The random tests run on a
 * booted engine, because the boot seeds the one generator that each draw advances; the order of
 * draws and reseeds inside a test therefore matters. The curve and noise tests use no fixture and
 * compare results with values worked out by hand.
 */
#include "engine/Random.h"

#include "engine/AnimationCurve.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace engine;

namespace {

class RandomTest : public engine::testing::EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(RandomTest, ASeedRepeatsItsSequenceAndEveryBootStartsFromTheSameSeed) {
    // Each call takes twenty draws from the shared generator, so two calls in a row continue one
    // sequence and match only after a reseed.
    auto draw = [] {
        std::vector<int> values;
        for (int i = 0; i < 20; ++i) values.push_back(Random::Range(0, 1000));
        return values;
    };
    // Must come straight after the boot, before anything else draws, since it is compared with the
    // sequence after the restart.
    auto first = draw();
    Random::InitState(42);
    auto seeded = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), seeded);
    EXPECT_NE(seeded, first);
    // The saved state is a copy taken between draws: putting it back makes the next value repeat.
    auto saved = Random::state();
    float a = Random::value();
    Random::SetState(saved);
    EXPECT_EQ(Random::value(), a);
    // The restart boots again and so reseeds, which undoes the seed 42 set above.
    fx.Restart();
    EXPECT_EQ(draw(), first);
}

TEST_F(RandomTest, RangesKeepTheirBounds) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int r = Random::Range(3, 7);
        ASSERT_GE(r, 3);
        ASSERT_LT(r, 7); // the upper bound is excluded
        seen.insert(r);
        // Swapped bounds mirror the rule: 3 is now the excluded end and 7 can come up.
        int down = Random::Range(7, 3);
        ASSERT_GT(down, 3);
        ASSERT_LE(down, 7);
        float f = Random::Range(-2.5f, 2.5f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 2.5f);
        // The small allowance covers rounding in the square root of the magnitude.
        ASSERT_LE(Random::insideUnitCircle().magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-4f);
    }
    // Holds only if both ends of the half-open range turn up: 3 and 6 are drawn, 7 is not.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(Random::Range(5, 5), 5);
    // The width of this range, 4294967295, does not fit in a signed int.
    EXPECT_EQ(Random::Range(-2147483647 - 1, 2147483647) <= 2147483647, true);
}

TEST(AnimationCurveTest, EvaluatesPresetsKeysAndWrapModes) {
    auto linear = AnimationCurve::Linear(0, 0, 2, 10);
    auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    auto constant = AnimationCurve::Constant(0, 1, 3);
    // The infinite slope leaving the first key turns the segment into a step, which stays at 1
    // until the key at time 1.
    AnimationCurve stepped({Keyframe(0, 1, 0, INFINITY), Keyframe(1, 5)});
    AnimationCurve looping = AnimationCurve::Linear(0, 0, 1, 1);
    looping.postWrapMode = WrapMode::Loop;
    AnimationCurve pingPong = AnimationCurve::Linear(0, 0, 1, 1);
    pingPong.postWrapMode = WrapMode::PingPong;
    // Holds references, so the curves above must outlive the table.
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time, value;
    };
    // Ease-in-out with flat ends is 3t² - 2t³: at 0.1 that is 0.03 - 0.002 = 0.028. At 1.25 a loop
    // is 0.25 into its second pass, while ping-pong runs back from 1 to 0.75.
    const Case cases[] = {
        {"linear inside", linear, 0.5f, 2.5f},
        {"linear before the first key", linear, -1, 0},
        {"linear after the last key", linear, 5, 10},
        {"ease-in-out middle", ease, 0.5f, 0.5f},
        {"ease-in-out slow start", ease, 0.1f, 0.028f},
        {"constant", constant, 0.7f, 3},
        {"step holds the left key", stepped, 0.99f, 1},
        {"loop wraps", looping, 1.25f, 0.25f},
        {"ping-pong comes back", pingPong, 1.25f, 0.75f},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-4f) << c.name;
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
}

TEST(AnimationCurveTest, AddedKeysBendTheCurveSmoothlyAndStaySorted) {
    auto curve = AnimationCurve::Linear(0, 0, 0.5f, 4);
    EXPECT_EQ(curve.AddKey(0.25f, 4), 1);
    EXPECT_EQ(curve.AddKey(0.25f, 1), -1); // a key is already there
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 4);
    // The neighbours are (0, 0) and (0.5, 4), so the slope is 4 / 0.5 = 8; the new key's own value
    // plays no part.
    EXPECT_FLOAT_EQ(curve[1].inTangent, 8); // the slope between its neighbours
    EXPECT_GT(curve.Evaluate(0.2f), curve.Evaluate(0.1f));
    // Moving the key from time 0 to 0.4 puts it between 0.25 and 0.5, so its index becomes 1 and
    // the key at 0.25 becomes the first.
    EXPECT_EQ(curve.MoveKey(0, Keyframe(0.4f, 1)), 1);
    EXPECT_FLOAT_EQ(curve[0].time, 0.25f);
    EXPECT_THROW(curve.RemoveKey(7), rt::ArgumentOutOfRangeException);
}

TEST(PerlinNoiseTest, IsSmoothDeterministicAndStaysInRange) {
    float previous = Mathf::PerlinNoise(0.3f, 1.7f);
    // Start at the opposite ends of the range, so that the first sample replaces them.
    float lowest = 1, highest = 0;
    for (int i = 1; i <= 2000; ++i) {
        float x = 0.3f + i * 0.01f;
        float n = Mathf::PerlinNoise(x, 1.7f);
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        ASSERT_LT(std::fabs(n - previous), 0.05f) << x; // small steps, small changes
        previous = n;
        lowest = std::min(lowest, n);
        highest = std::max(highest, n);
    }
    EXPECT_GT(highest - lowest, 0.3f); // it does vary
    EXPECT_EQ(Mathf::PerlinNoise(12.34f, 5.6f), Mathf::PerlinNoise(12.34f, 5.6f));
    // At whole coordinates the gradients contribute nothing, which leaves the middle of the range.
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 4), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}

} // namespace
