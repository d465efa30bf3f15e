#include "sdk/Scripts/General/Fraction.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

using VantorSDK::Scripts::Helper::Fraction;

// 33 / 100.0f is not exactly 0.33 once widened to double, yet 33/100 is expected, so the
// approximation has to tolerate single-precision error. NaN is expected to give 1/1 rather than
// fail.
TEST(FractionTest, RatesBecomeSmallFractions) {
    struct Case {
        double value;
        int numerator, denominator;
    };
    // The advert cycle passes a percentage / 100 in single precision.
    const Case cases[] = {
        {25 / 100.0f, 1, 4},  {30 / 100.0f, 3, 10}, {50 / 100.0f, 1, 2},   {100 / 100.0f, 1, 1},
        {0 / 100.0f, 0, 2},   {33 / 100.0f, 33, 100}, {0.75, 3, 4},        {0.2, 1, 5},
        {2.5, 5, 2},          {-0.5, -1, 2},         {-0.3, -3, 10},       {1.0 / 3, 1, 3},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1},
    };
    for (const auto& c : cases) {
        auto f = Fraction::ApproximateFraction(c.value);
        EXPECT_EQ(f, Fraction(c.numerator, c.denominator)) << c.value << " gave " << f.Numerator << "/" << f.Denominator;
        EXPECT_EQ(Fraction::Parse(c.value), f);
    }
}

TEST(FractionTest, InfiniteAndOutOfRangeValuesEndWithAFailure) {
    auto started = std::chrono::steady_clock::now();
    // 3e9 is above the int limit of 2147483647. 1e9 + 0.3 is below it, but as 10000000003/10 its
    // numerator is not.
    for (double value : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e12, -1e12,
                         3e9, 1e9 + 0.3, std::numeric_limits<double>::max()}) {
        try {
            Fraction::ApproximateFraction(value);
            ADD_FAILURE() << value << " gave a fraction";
        } catch (const rt::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "value");
        }
    }
    // Large values in range no longer count the numerator up one at a time.
    EXPECT_EQ(Fraction::ApproximateFraction(2e9), Fraction(2'000'000'000, 1));
    EXPECT_EQ(Fraction::ApproximateFraction(1e6 + 0.5), Fraction(2'000'001, 2));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(FractionTest, ToDoubleRoundsHalvesToEvenAndRejectsBadPlaces) {
    EXPECT_TRUE(std::isnan(Fraction(1, 0).ToDouble(2)));
    EXPECT_DOUBLE_EQ(Fraction(1, 3).ToDouble(2), 0.33);
    EXPECT_DOUBLE_EQ(Fraction(1, 8).ToDouble(2), 0.12); // 0.125: the half goes to the even digit
    EXPECT_DOUBLE_EQ(Fraction(3, 8).ToDouble(2), 0.38);
    EXPECT_DOUBLE_EQ(Fraction(5, 2).ToDouble(0), 2.0);
    EXPECT_DOUBLE_EQ(Fraction(2, 3).ToDouble(15), 2.0 / 3);
    // These sit just outside the accepted range of 0 to 15.
    for (int places : {-1, 16}) {
        try {
            Fraction(1, 2).ToDouble(places);
            ADD_FAILURE() << places;
        } catch (const rt::ArgumentOutOfRangeException& e) {
            EXPECT_EQ(e.ParamName(), "decimalPlaces");
        }
    }
}
