#pragma once
// A 128-bit decimal number: a 96-bit magnitude, a sign and a scale of 0 to 28 decimal places, as the
// backend's percentages are held. Equality is numeric (0.5 equals 0.50).
#include "runtime/TypeName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Data::Model {

class Decimal {
public:
    static constexpr int MaxScale = 28;

    Decimal() = default;
    static Decimal FromInt64(int64_t value);
    // Rounded to 15 significant digits first; NaN, infinities and magnitudes beyond the range overflow.
    static Decimal FromDouble(double value);
    // Plain decimal text: white space around, a leading sign, group commas, a decimal point; no exponent.
    static std::optional<Decimal> TryParse(std::string_view text);
    static Decimal Parse(std::string_view text);

    bool IsNegative() const { return _negative && _magnitude != 0; }
    int Scale() const { return _scale; }

    Decimal operator+(const Decimal& other) const;
    bool operator==(const Decimal& other) const;
    // numerator / this, rounded to a whole number with halves to even; a quotient outside the 32-bit range
    // overflows and a zero divisor is an invalid-operation failure.
    int32_t DivideIntoRounded(int32_t numerator) const;
    double ToDouble() const;
    std::string ToString() const;

private:
    using Magnitude = unsigned __int128;
    Decimal(bool negative, Magnitude magnitude, int scale) : _negative(negative), _magnitude(magnitude), _scale(scale) {}
    static Magnitude Limit(); // 2^96
    Decimal Normalized() const;

    bool _negative = false;
    Magnitude _magnitude = 0;
    int _scale = 0;
};

} // namespace VantorSDK::Scripts::Data::Model

RT_TYPE_NAME(VantorSDK::Scripts::Data::Model::Decimal, "System.Decimal")
