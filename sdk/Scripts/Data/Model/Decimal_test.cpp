/*
 * Pins the numeric rules of Decimal: equality across scales, conversion from double, the accepted
 * text forms and rounding in division. Results are compared as values, or as text where the kept
 * scale matters; failing calls are compared by failure type.
 */
#include "sdk/Scripts/Data/Model/Decimal.h"

#include "sdk/Scripts/Data/Model/RecordTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace VantorSDK::Scripts::Data::Model::Testing {
namespace {

TEST(DecimalTest, EqualityIsNumeric) {
    EXPECT_EQ(Decimal::Parse("0.5"), Decimal::Parse("0.50"));
    EXPECT_EQ(Decimal::Parse("-0"), Decimal());
    EXPECT_NE(Decimal::Parse("0.5"), Decimal::Parse("-0.5"));
    // Equal values may still print differently, since parsing keeps the written scale.
    EXPECT_EQ(Decimal::Parse("0.50").ToString(), "0.50");
}

TEST(DecimalTest, FromDoubleKeepsFifteenSignificantDigits) {
    EXPECT_EQ(Decimal::FromDouble(0.1), Decimal::Parse("0.1"));
    EXPECT_EQ(Decimal::FromDouble(0.25).ToString(), "0.25");
    EXPECT_EQ(Decimal::FromDouble(1.0 / 3.0).ToString(), "0.333333333333333");
    EXPECT_EQ(Decimal::FromDouble(-12345.5).ToString(), "-12345.5");
    EXPECT_EQ(FailureOf([] { Decimal::FromDouble(std::numeric_limits<double>::quiet_NaN()); }).type, kOverflow);
    // 1e30 is finite but above 2^96, about 7.9e28.
    EXPECT_EQ(FailureOf([] { Decimal::FromDouble(1e30); }).type, kOverflow);
}

TEST(DecimalTest, ParseAcceptsPlainDecimalTextOnly) {
    EXPECT_EQ(Decimal::Parse(" +1,000.25 ").ToString(), "1000.25");
    EXPECT_EQ(FailureOf([] { Decimal::Parse("1e5"); }).type, kFormat);
    EXPECT_EQ(FailureOf([] { Decimal::Parse("."); }).type, kFormat);
    // Well-formed but too large, so it is an overflow and not a format failure.
    EXPECT_EQ(FailureOf([] { Decimal::Parse("99999999999999999999999999999999"); }).type, kOverflow);
}

TEST(DecimalTest, DivisionRoundsHalvesToEven) {
    // The divisor is a sum, 1.25, so this also covers addition across different scales.
    EXPECT_EQ((Decimal::FromInt64(1) + Decimal::Parse("0.25")).DivideIntoRounded(125), 100);
    EXPECT_EQ(Decimal::FromInt64(2).DivideIntoRounded(5), 2);  // 2.5
    EXPECT_EQ(Decimal::FromInt64(2).DivideIntoRounded(7), 4);  // 3.5
    EXPECT_EQ(Decimal::FromInt64(2).DivideIntoRounded(-5), -2);
    // The quotient is 10^10, beyond the 32-bit range.
    EXPECT_EQ(FailureOf([] { Decimal::Parse("0.0001").DivideIntoRounded(1000000); }).type, kOverflow);
    EXPECT_EQ(FailureOf([] { Decimal().DivideIntoRounded(1); }).type, kInvalidOperation);
}

} // namespace
} // namespace VantorSDK::Scripts::Data::Model::Testing
