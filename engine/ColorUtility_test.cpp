/*
 * Checks the colour parser from both sides: accepted texts must give the expected channels, and
 * refused ones must leave the caller's colour alone.
 */
#include "engine/ColorUtility.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ColorUtility;

TEST(ColorUtilityTest, InterfaceColourTextsParseInEveryLengthAndOthersAreRefused) {
    struct Case {
        const char* text;
        Color expected;
    };
    // Covers all four lengths and both letter cases. In "#0f08" the last digit is the alpha, 8 *
    // 17 = 136.
    for (const Case& c : {Case{"#F34458", {243 / 255.f, 68 / 255.f, 88 / 255.f, 1}},
                          Case{"#abfb8c", {171 / 255.f, 251 / 255.f, 140 / 255.f, 1}},
                          Case{"#0f08", {0, 1, 0, 136 / 255.f}}, Case{"#FFF", {1, 1, 1, 1}},
                          Case{"#00000080", {0, 0, 0, 128 / 255.f}}}) {
        Color parsed;
        ASSERT_TRUE(ColorUtility::TryParseHtmlString(c.text, parsed)) << c.text;
        EXPECT_FLOAT_EQ(parsed.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(parsed.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(parsed.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(parsed.a, c.expected.a) << c.text;
    }
    // The refusals cover a missing '#', five and ten digits, and a non-hexadecimal letter in a
    // text of valid length.
    for (const char* bad : {"", "F34458", "#F3445", "#GG0000", "#F34458FF00", "red"}) {
        // Starts from red, not the default black, so that a parser resetting the colour on failure
        // would be noticed.
        Color kept = Color::red();
        EXPECT_FALSE(ColorUtility::TryParseHtmlString(bad, kept)) << bad;
        EXPECT_EQ(kept, Color::red()) << bad;
    }
}

} // namespace
