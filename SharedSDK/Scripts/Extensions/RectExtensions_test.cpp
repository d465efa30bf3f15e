/*
 * Checks the rectangle helpers with worked numbers. Conversion and clipping need no engine, while
 * the outline test boots one and reads back the recorded debug lines, comparing their order, end
 * points, colour, duration and depth flag.
 */
#include "SharedSDK/Scripts/Extensions/RectExtensions.h"

#include "engine/Debug.h"
#include "engine/testing/EngineFixture.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Extensions::RectExtensions;
using engine::Rect;
using engine::RectInt;

TEST(RectExtensionsTest, ConversionsAndClipping) {
    EXPECT_EQ(RectExtensions::ToInt(Rect(-1.7f, 2.9f, 3.5f, 4.2f)), (RectInt{-1, 2, 3, 4}));
    EXPECT_EQ(RectExtensions::FromInt(RectInt{5, 5, -2, 3}), Rect(3, 5, -2, 3)); // position from the min corner

    struct Case {
        RectInt source, target, expected;
    };
    // In the last row the source runs from x 0 to 10 although it is stored as 10 with width -10.
    // Against 0 to 5 the larger minimum is 0 and the smaller maximum is 5, so the width is 5.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},    // overlap
        {{0, 0, 10, 10}, {10, 0, 5, 10}, {10, 0, 0, 10}},  // touching at an edge: no width
        {{0, 0, 4, 4}, {6, 6, 2, 2}, {6, 6, 0, 0}},        // apart
        {{2, 2, 3, 3}, {0, 0, 10, 10}, {2, 2, 3, 3}},      // inside
        {{10, 0, -10, 10}, {0, 0, 5, 5}, {0, 0, 5, 5}},    // negative width uses its min corner
    };
    for (const auto& c : cases) {
        auto clipped = RectExtensions::Clip(c.source, c.target);
        EXPECT_EQ(clipped, c.expected) << clipped.x << "," << clipped.y << " " << clipped.width << "x" << clipped.height;
    }
}

TEST(RectExtensionsTest, DebugOutlineDrawsTopRightBottomLeft) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    RectExtensions::DrawDebugOutline(Rect(1, 2, 3, 4), 5, 0.5f, engine::Color::red(), false);
    auto lines = engine::Debug::DrawnLines();
    // Stops the test here if the count is off, since the loop below indexes four lines.
    ASSERT_EQ(lines.size(), 4u);
    using V = engine::Vector3;
    // Rect(1, 2, 3, 4) spans x 1 to 4 and y 2 to 6. Each edge starts where the one before ended,
    // and the last returns to the first corner.
    const V expected[][2] = {{{1, 6, 5}, {4, 6, 5}}, {{4, 6, 5}, {4, 2, 5}}, {{4, 2, 5}, {1, 2, 5}}, {{1, 2, 5}, {1, 6, 5}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(lines[i].start, expected[i][0]) << i;
        EXPECT_EQ(lines[i].end, expected[i][1]) << i;
        EXPECT_EQ(lines[i].color, engine::Color::red());
        EXPECT_FLOAT_EQ(lines[i].duration, 0.5f);
        EXPECT_FALSE(lines[i].depthTest);
    }
}
