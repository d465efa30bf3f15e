/*
 * Does decimal arithmetic on integers: a value is its magnitude divided by 10^scale, with the sign
 * held apart. Stored magnitudes stay below 2^96, while the 128-bit type leaves headroom for
 * intermediate products and sums. FromDouble strips trailing zeros but TryParse keeps them, so
 * equality normalizes both sides first. Results that cannot fit raise an overflow failure.
 */
#include "sdk/Scripts/Data/Model/Decimal.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <charconv>
#include <cmath>

namespace VantorSDK::Scripts::Data::Model {

namespace {

using Magnitude = unsigned __int128;

// Fits 128 bits only up to n = 38; zero or a negative n gives 1.
Magnitude Pow10(int n) {
    Magnitude value = 1;
    for (int i = 0; i < n; ++i) value *= 10;
    return value;
}

[[noreturn]] void Overflow() { throw rt::OverflowException("Value was either too large or too small for a Decimal."); }

// Divides by 10^digits, rounding halves to even.
Magnitude DropDigits(Magnitude value, int digits) {
    if (digits <= 0) return value;
    // 10^39 would not fit 128 bits, and any 128-bit value divided by it is below one half, so 0 is
    // the rounded result.
    if (digits > 38) return 0;
    Magnitude divisor = Pow10(digits);
    Magnitude quotient = value / divisor;
    Magnitude remainder = value % divisor;
    Magnitude half = divisor / 2;
    // Dropping one digit from 25 leaves 2 remainder 5, exactly half, and the even 2 stays; 35
    // gives 3 remainder 5 and becomes 4.
    if (remainder > half || (remainder == half && (quotient & 1) != 0)) ++quotient;
    return quotient;
}

std::string MagnitudeDigits(Magnitude value) {
    if (value == 0) return "0";
    std::string digits;
    while (value != 0) {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    }
    return digits;
}

} // namespace

Decimal::Magnitude Decimal::Limit() { return Magnitude(1) << 96; }

Decimal Decimal::FromInt64(int64_t value) {
    bool negative = value < 0;
    // Negating the smallest int64 directly would overflow, so 1 is added before the negation and
    // again after it, in the wider type.
    Magnitude magnitude = negative ? Magnitude(-(value + 1)) + 1 : Magnitude(value);
    return Decimal(negative, magnitude, 0);
}

Decimal Decimal::FromDouble(double value) {
    // Besides refusing NaN and infinities, this bounds the exponent at 28, so the Pow10 product
    // below stays within 128 bits.
    if (!std::isfinite(value) || std::fabs(value) >= 7.9228162514264337593543950335e28) Overflow();
    if (value == 0) return Decimal();
    char buffer[64];
    // One digit before the point and 14 after make 15 significant digits. 0.25 prints as
    // 2.50000000000000e-01, giving digits 250000000000000 and scale 15, which Normalized cuts to
    // 25 and scale 2.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    std::string_view sci(buffer, static_cast<size_t>(end - buffer)); // "-d.dddddddddddddde+XX"
    bool negative = sci.front() == '-';
    if (negative) sci.remove_prefix(1);
    auto ePos = sci.find('e');
    int exponent = 0;
    // from_chars does not accept a leading plus, so it is stepped over.
    std::from_chars(sci.data() + ePos + 1 + (sci[ePos + 1] == '+' ? 1 : 0), sci.data() + sci.size(), exponent);
    Magnitude digits = 0;
    for (char c : sci.substr(0, ePos))
        if (c != '.') digits = digits * 10 + static_cast<unsigned>(c - '0');
    // value = digits * 10^(exponent - 14)
    int scale = 14 - exponent;
    Magnitude magnitude;
    if (scale <= 0) {
        magnitude = digits * Pow10(-scale);
        scale = 0;
    } else if (scale > MaxScale) {
        // For 1e-20 the scale is 34, so six digits are dropped: 10^14 becomes 10^8 at scale 28.
        magnitude = DropDigits(digits, scale - MaxScale);
        scale = MaxScale;
    } else {
        magnitude = digits;
    }
    if (magnitude >= Limit()) Overflow();
    return Decimal(negative, magnitude, scale).Normalized();
}

// Malformed text gives nullopt, but a number too large still throws. The scale follows the digits
// written, so "0.50" is held as 50 with scale 2.
std::optional<Decimal> Decimal::TryParse(std::string_view text) {
    auto trimmed = rt::Trim(text);
    std::string_view s(trimmed);
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    Magnitude magnitude = 0;
    int scale = 0;
    bool anyDigit = false, inFraction = false, truncated = false;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // Group sizes are not checked: "1,00" reads as 100. A comma before the first digit or
        // after the point falls through to the digit test and is refused.
        if (c == ',' && !inFraction && anyDigit) continue;
        if (c == '.' && !inFraction) {
            inFraction = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        anyDigit = true;
        // Digits past the rounding point no longer count, but they are still checked for being
        // digits.
        if (truncated) continue;
        unsigned digit = static_cast<unsigned>(c - '0');
        if (!inFraction) {
            magnitude = magnitude * 10 + digit;
            if (magnitude >= Limit()) Overflow();
        } else if (scale < MaxScale && magnitude * 10 + digit < Limit()) {
            magnitude = magnitude * 10 + digit;
            ++scale;
        } else {
            // Too many digits to hold: round on the first one left out.
            if (digit > 5 || (digit == 5 && (magnitude & 1) != 0)) ++magnitude;
            if (magnitude >= Limit()) Overflow();
            truncated = true;
        }
    }
    // Refuses empty text, a lone sign and a lone point.
    if (!anyDigit) return std::nullopt;
    return Decimal(negative, magnitude, scale);
}

Decimal Decimal::Parse(std::string_view text) {
    if (auto value = TryParse(text)) return *value;
    throw rt::FormatException("The input string '" + std::string(text) + "' was not in a correct format.");
}

// Gives equal values one form, so operator== can compare fields: 50 with scale 2 becomes 5 with
// scale 1, and zero ends with scale 0 and no sign.
Decimal Decimal::Normalized() const {
    Decimal result = *this;
    while (result._scale > 0 && result._magnitude % 10 == 0) {
        result._magnitude /= 10;
        --result._scale;
    }
    if (result._magnitude == 0) result._negative = false;
    return result;
}

Decimal Decimal::operator+(const Decimal& other) const {
    // Align both on the finer scale, or on a coarser one (rounding the finer operand) where the
    // coarser operand would not fit.
    int scale = std::max(_scale, other._scale);
    // Two operands of at most 2^124 each add up without wrapping 128 bits. The test below divides
    // the room instead of multiplying the magnitude, which could itself wrap.
    const Magnitude room = Magnitude(1) << 124;
    auto fits = [&](int target) {
        return _magnitude <= room / Pow10(std::max(0, target - _scale)) &&
               other._magnitude <= room / Pow10(std::max(0, target - other._scale));
    };
    while (scale > std::min(_scale, other._scale) && !fits(scale)) --scale;
    auto align = [&](const Decimal& d) {
        return d._scale <= scale ? d._magnitude * Pow10(scale - d._scale) : DropDigits(d._magnitude, d._scale - scale);
    };
    Magnitude a = align(*this);
    Magnitude b = align(other);
    bool negative;
    Magnitude sum;
    // Magnitudes are unsigned, so with differing signs the smaller is taken from the larger, whose
    // sign the result keeps.
    if (IsNegative() == other.IsNegative()) {
        negative = IsNegative();
        sum = a + b;
    } else if (a >= b) {
        negative = IsNegative();
        sum = a - b;
    } else {
        negative = other.IsNegative();
        sum = b - a;
    }
    // A sum past 96 bits gives up decimal places one at a time, and overflows once none are left.
    while (sum >= Limit()) {
        if (scale == 0) Overflow();
        sum = DropDigits(sum, 1);
        --scale;
    }
    return Decimal(negative, sum, scale);
}

bool Decimal::operator==(const Decimal& other) const {
    auto a = Normalized();
    auto b = other.Normalized();
    return a._negative == b._negative && a._magnitude == b._magnitude && a._scale == b._scale;
}

// For 125 / 1.25 the scaled numerator is 125 * 100 = 12500, and 12500 / 125 = 100. The largest
// product, 2^31 * 10^28, still fits 128 bits.
int32_t Decimal::DivideIntoRounded(int32_t numerator) const {
    if (_magnitude == 0) throw rt::InvalidOperationException("Attempted to divide by zero.");
    bool negative = (numerator < 0) != IsNegative();
    Magnitude n = static_cast<Magnitude>(numerator < 0 ? -static_cast<int64_t>(numerator) : numerator);
    // numerator / (magnitude / 10^scale) = numerator * 10^scale / magnitude
    Magnitude scaled = n * Pow10(_scale);
    Magnitude quotient = scaled / _magnitude;
    Magnitude remainder = scaled % _magnitude;
    Magnitude twice = remainder * 2;
    if (twice > _magnitude || (twice == _magnitude && (quotient & 1) != 0)) ++quotient;
    // The negative side reaches one further, to -2147483648, so the sign is applied in 64 bits
    // before narrowing.
    Magnitude limit = negative ? Magnitude(2147483648u) : Magnitude(2147483647u);
    if (quotient > limit) throw rt::OverflowException("Value was either too large or too small for an Int32.");
    auto value = static_cast<int64_t>(quotient);
    return static_cast<int32_t>(negative ? -value : value);
}

double Decimal::ToDouble() const {
    double value = std::stod(MagnitudeDigits(_magnitude)) / std::pow(10.0, _scale);
    return IsNegative() ? -value : value;
}

std::string Decimal::ToString() const {
    std::string digits = MagnitudeDigits(_magnitude);
    if (_scale > 0) {
        // Pads so that a digit stands before the point: 5 with scale 2 becomes "005", then "0.05".
        if (digits.size() <= static_cast<size_t>(_scale))
            digits.insert(0, static_cast<size_t>(_scale) + 1 - digits.size(), '0');
        digits.insert(digits.size() - static_cast<size_t>(_scale), ".");
    }
    return IsNegative() ? "-" + digits : digits;
}

} // namespace VantorSDK::Scripts::Data::Model
