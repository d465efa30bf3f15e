/*
 * Pins the text output of the points format and the short format with tables of value and expected
 * text. The rows sit at group boundaries, at unit and precision changes and at the integer limits,
 * where an error in rounding or sign handling would show first.
 */
#include "sdk/Scripts/Helper/Formatting.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

using VantorSDK::Scripts::Helper::Formatting;

TEST(FormattingTest, PointsAreGroupedWithBlanks) {
    struct Case {
        int points;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},           {999, "999"},         {1000, "1 000"},      {1234567, "1 234 567"},
        {-1234, "-1 234"},  {-999, "-999"},       {100000, "100 000"},  {INT_MAX, "2 147 483 647"},
        {INT_MIN, "-2 147 483 648"},
    };
    for (const auto& c : cases) EXPECT_EQ(Formatting::FormatVantorPoints(c.points), c.text) << c.points;
}

TEST(FormattingTest, LargeValuesTakeAUnitWithDecimalRoundingThatNeverMovesTheUnitUp) {
    struct Case {
        std::int64_t value;
        const char* text;
    };
    // 99'995'000 is 99.995 of its unit: the kept digits 9999 are followed by a 5, so the carry
    // gives 100.00 and the zeros are dropped. 999'999 stays in thousands because the unit is
    // chosen before rounding.
    const Case cases[] = {
        {0, "0"},
        {9'999, "9,999"},
        {-1'234'567, "-1,234,567"}, // negative values keep the plain form
        {10'000, "10k"},
        {12'345, "12.35k"},          // 12.345 rounds half away from zero in decimal
        {10'005, "10.01k"},
        {99'999, "100k"},
        {100'000, "100k"},
        {123'456, "123.5k"},
        {999'999, "1000k"},
        {1'000'000, "1M"},
        {1'234'567, "1.23M"},
        {99'995'000, "100M"},
        {100'000'000, "100M"},
        {123'456'789, "123.5M"},
        {1'000'000'000, "1B"},
        {9'876'543'210, "9.88B"},
        {10'000'000'000, "10B"},
        {999'999'999'999, "1000B"},
        {1'000'000'000'000, "1T"},
        {1'005'000'000'000, "1.01T"},
        {10'000'000'000'000, "10T"},
        {12'345'678'901'234, "12.3T"},
        {INT64_MAX, "9223372T"},
    };
    // The streamed value names the failing row.
    for (const auto& c : cases) EXPECT_EQ(Formatting::TruncateWithSuffix(c.value), c.text) << c.value;
}
