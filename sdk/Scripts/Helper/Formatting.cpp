/*
 * Writes integers as grouped digits or as a short number with a unit. Both grouped forms split the
 * value into sign and magnitude and differ only in the separator. The short form picks a unit and
 * precision by size, divides, and rounds on the decimal digits as text instead of on the binary
 * value.
 */
#include "sdk/Scripts/Helper/Formatting.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace VantorSDK::Scripts::Helper {

namespace {

// The digits of a non-negative integer in groups of three.
std::string Grouped(std::uint64_t magnitude, bool negative, char separator) {
    std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out += '-';
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes wherever the digits left are a multiple of three: 1234567 gets one with
        // 6 left and one with 3 left.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::uint64_t Magnitude(std::int64_t value) {
    // Subtracting in unsigned arithmetic also works for the smallest value, whose magnitude does
    // not fit the signed type.
    return value < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
}

// A positive quotient with at most `decimals` decimals: the quotient is first taken to 15 significant
// digits, then rounded in decimal with halves away from zero; trailing zeros and point dropped.
std::string Decimal(double quotient, int decimals) {
    char buffer[64];
    // Fifteen significant digits hide the binary error: 10.005 has no exact double but prints as
    // 1.00050000000000e+01, so its half is seen as a half.
    std::snprintf(buffer, sizeof buffer, "%.14e", quotient);
    // buffer: d.dddddddddddddde±XX
    std::string_view text(buffer);
    auto e = text.find('e');
    int exponent = std::atoi(buffer + e + 1);
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    // value = 0.digits × 10^(exponent + 1): split at the decimal point.
    int integerDigits = exponent + 1;
    if (integerDigits <= 0) {
        digits.insert(0, static_cast<size_t>(1 - integerDigits), '0');
        integerDigits = 1;
    }
    // Pads with zeros so that the digit after the last kept one exists; the rounding test reads
    // it.
    if (static_cast<int>(digits.size()) < integerDigits + decimals + 1)
        digits.append(static_cast<size_t>(integerDigits + decimals + 1) - digits.size(), '0');
    std::string kept = digits.substr(0, static_cast<size_t>(integerDigits + decimals));
    if (digits[static_cast<size_t>(integerDigits + decimals)] >= '5') {
        int i = static_cast<int>(kept.size()) - 1;
        // The carry runs left through nines. 999.999 with one decimal keeps 9999, which turns to
        // 0000; the 1 put in front then adds an integer digit, giving 1000.
        for (; i >= 0 && kept[static_cast<size_t>(i)] == '9'; --i) kept[static_cast<size_t>(i)] = '0';
        if (i >= 0)
            ++kept[static_cast<size_t>(i)];
        else {
            kept.insert(0, 1, '1');
            ++integerDigits;
        }
    }
    std::string integerPart = kept.substr(0, static_cast<size_t>(integerDigits));
    std::string fraction = kept.substr(static_cast<size_t>(integerDigits));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    auto first = integerPart.find_first_not_of('0');
    integerPart = first == std::string::npos ? "0" : integerPart.substr(first);
    return fraction.empty() ? integerPart : integerPart + "." + fraction;
}

} // namespace

std::string Formatting::FormatWithCommas(std::int64_t value) { return Grouped(Magnitude(value), value < 0, ','); }

std::string Formatting::FormatVantorPoints(int points) {
    return Grouped(Magnitude(points), points < 0, ' ');
}

std::string Formatting::TruncateWithSuffix(std::int64_t value) {
    struct Range {
        std::int64_t below; // the range ends before this value
        double unit;
        int decimals;
        const char* suffix;
    };
    // Ascending order matters, since the first range whose bound exceeds the value wins.
    static constexpr Range kRanges[] = {
        {100'000, 1e3, 2, "k"},
        {1'000'000, 1e3, 1, "k"},
        {100'000'000, 1e6, 2, "M"},
        {1'000'000'000, 1e6, 1, "M"},
        {10'000'000'000, 1e9, 2, "B"},
        {1'000'000'000'000, 1e9, 1, "B"},
        {10'000'000'000'000, 1e12, 2, "T"},
    };
    // Negative values all leave here, so Decimal only gets positive quotients.
    if (value <= 9'999) return Grouped(Magnitude(value), value < 0, ',');
    for (const auto& range : kRanges)
        if (value < range.below)
            return Decimal(static_cast<double>(value) / range.unit, range.decimals) + range.suffix;
    return Decimal(static_cast<double>(value) / 1e12, 1) + "T";
}

} // namespace VantorSDK::Scripts::Helper
