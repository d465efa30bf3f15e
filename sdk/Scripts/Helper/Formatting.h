#pragma once
// Points as text: the full number with blank-separated groups, or a short form with k/M/B/T.
#include "runtime/TypeName.h"

#include <cstdint>
#include <string>

namespace VantorSDK::Scripts::Helper {

class Formatting {
public:
    Formatting() = delete;

    // 1234567 gives "1 234 567", -1234 gives "-1 234".
    static std::string FormatVantorPoints(int points);
    // Up to 9,999 the integer with comma groups ("9,999"; negative values too); above that one to
    // three significant integer digits with up to two (below 100 of the unit) or one decimal and the
    // unit: 12345 gives "12.35k", 123456 "123.5k", 1234567 "1.23M". Rounding is decimal, halves away
    // from zero, and never moves the unit up (999999 gives "1000k").
    static std::string TruncateWithSuffix(std::int64_t value);
    // The integer with comma groups, as the number formats "n0" and "N0" write it: "1,234,567".
    static std::string FormatWithCommas(std::int64_t value);
};

} // namespace VantorSDK::Scripts::Helper

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Formatting, "VantorSDK.Scripts.Helper.Formatting")
