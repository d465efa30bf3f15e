/*
 * Turns a decimal value into a fraction by stepping numerator and denominator until the quotient
 * is close enough, and turns a fraction back into a rounded decimal. Both directions share
 * RoundHalfToEven, and each numerator computed from a double passes through ToInt32, which throws
 * instead of overflowing.
 */
#include "sdk/Scripts/General/Fraction.h"

#include "runtime/Exceptions.h"

#include <cmath>
#include <limits>

namespace VantorSDK::Scripts::Helper {

namespace {

constexpr double kTolerance = 0.000001;
constexpr double kMinInt = std::numeric_limits<std::int32_t>::min();
constexpr double kMaxInt = std::numeric_limits<std::int32_t>::max();

double RoundHalfToEven(double x) {
    double r = std::round(x); // halves away from zero
    // For an exact half, halving, rounding and doubling gives the even neighbour: 2.5 becomes 2 *
    // round(1.25) = 2, and 3.5 becomes 2 * round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

[[noreturn]] void OutOfRange() {
    throw rt::ArgumentOutOfRangeException("value", "The value has no fraction of 32-bit integers within 0.000001.");
}

std::int32_t ToInt32(double x) {
    // Written as a negated range test so that NaN is refused too; casting an out-of-range double
    // to an integer is undefined.
    if (!(x >= kMinInt && x <= kMaxInt)) OutOfRange();
    return static_cast<std::int32_t>(x);
}

} // namespace

Fraction Fraction::ApproximateFraction(double value) {
    if (std::isnan(value)) return Fraction(1, 1);
    if (std::isinf(value)) OutOfRange();
    std::int32_t n = 1, d = 1;
    double q = 1.0;
    // For 2.5 the steps are 1/1, 2/1, 3/1, then 5/2. A value of 1 skips the loop, while 0 ends as
    // 0/2, not 0/1. Raising d puts n at the nearest integer, leaving an error of at most 0.5/d, so
    // the search is over by a denominator of about 500000.
    while (std::fabs(q - value) > kTolerance) {
        if (q < value) {
            // Counting up one at a time stops at the first numerator within reach of the value; start
            // just below it so that large values do not take billions of steps.
            double skipTo = std::floor((value - kTolerance) * d) - 1;
            // For 1000000 this jumps from 1 to 999998, and two single steps finish. Once the jump
            // gains nothing, n rises by one, with a check against overflow.
            if (skipTo > n) n = ToInt32(skipTo);
            else if (n == std::numeric_limits<std::int32_t>::max()) OutOfRange();
            else ++n;
        } else {
            if (d == std::numeric_limits<std::int32_t>::max()) OutOfRange();
            ++d;
            n = ToInt32(RoundHalfToEven(value * d));
        }
        q = static_cast<double>(n) / d;
    }
    return Fraction(n, d);
}

double Fraction::ToDouble(int decimalPlaces) const {
    if (decimalPlaces < 0 || decimalPlaces > 15) throw rt::ArgumentOutOfRangeException("decimalPlaces");
    if (Denominator == 0) return std::numeric_limits<double>::quiet_NaN();
    double value = static_cast<double>(Numerator) / Denominator;
    double scale = std::pow(10.0, decimalPlaces);
    double scaled = value * scale;
    // From 1e16 on a double has no fractional digits left to round, so the quotient is returned as
    // it is.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 1e16) return value;
    // For 1/8 at two places, 12.5 rounds to 12 and gives 0.12.
    return RoundHalfToEven(scaled) / scale;
}

} // namespace VantorSDK::Scripts::Helper
