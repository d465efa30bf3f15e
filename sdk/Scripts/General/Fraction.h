#pragma once
// A rate as a small fraction: the advert cycle turns its interstitial rate into "show n of every d".
#include "runtime/TypeName.h"

#include <cstdint>

namespace VantorSDK::Scripts::Helper {

class Fraction {
public:
    Fraction(std::int32_t numerator, std::int32_t denominator) : Numerator(numerator), Denominator(denominator) {}

    std::int32_t Numerator;
    std::int32_t Denominator;

    static Fraction Parse(double d) { return ApproximateFraction(d); }
    // The first fraction within 0.000001 of the value found by counting the numerator up while below
    // and the denominator up (numerator rounded to match) while above: 0.3 gives 3/10, 2.5 gives 5/2.
    // NaN gives 1/1. Infinite values, and values whose fraction would leave 32-bit integers, raise
    // ArgumentOutOfRangeException("value").
    static Fraction ApproximateFraction(double value);
    // Numerator / Denominator rounded to decimalPlaces (0 to 15, else ArgumentOutOfRangeException)
    // with halves to even; NaN for a zero denominator.
    double ToDouble(int decimalPlaces) const;

    friend bool operator==(const Fraction&, const Fraction&) = default;
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Fraction, "VantorSDK.Scripts.Helper.Fraction")
