/*
 * Reads typed values out of a parsed JSON dictionary and writes a few values back as text. A keyed
 * call finds its entry with Find, which turns an absent key and a JSON null into nullptr, and the
 * lenient calls pass that pointer to a conversion that switches on the JSON kind. There nullptr
 * becomes a zero-like default or null, while the strict calls throw on it. Dates take their own
 * path: TryParseDateTime tries the ISO reader, then the HTTP one; both fill a Parts, and Compose
 * checks it and applies the offset. Bad dates come back as nullopt, not as exceptions.
 */
#include "sdk/Scripts/Data/Model/WireConvert.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Data::Model {

namespace {

using Json = WireConvert::Json;

// Brings its own leading space, as in " (key 'id')", so that a message without a key has no gap
// before its full stop.
std::string Named(std::string_view key) { return key.empty() ? std::string() : fmt::format(" (key '{}')", key); }

// Being noreturn, it can close a switch or a function that must return a value.
[[noreturn]] void CastFailure(const Json& value, std::string_view target, std::string_view key) {
    throw rt::InvalidCastException(
        fmt::format("Unable to cast a value of type '{}' to '{}'{}.", value.type_name(), target, Named(key)));
}

[[noreturn]] void FormatFailure(std::string_view text) {
    throw rt::FormatException(fmt::format("The input string '{}' was not in a correct format.", text));
}

[[noreturn]] void OverflowFailure(std::string_view typeName) {
    throw rt::OverflowException(fmt::format("Value was either too large or too small for {}.", typeName));
}

// An integer text: white space around, an optional sign, decimal digits.
int64_t ParseIntegerText(std::string_view text, std::string_view typeName) {
    // s below only views this local, so it has to outlive every use of s.
    auto trimmed = rt::Trim(text);
    std::string_view s(trimmed);
    // from_chars refuses a leading plus, so it is dropped here, but only before a digit: "+5"
    // becomes "5", while "+-5" keeps its plus and ends as a format failure.
    if (s.size() > 1 && s.front() == '+' && s[1] >= '0' && s[1] <= '9') s.remove_prefix(1);
    if (s.empty()) FormatFailure(text);
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // from_chars also reports out of range when other characters follow the digits. Twenty nines
    // are an overflow, but twenty nines and an "x" fall through to the format failure below.
    if (ec == std::errc::result_out_of_range) {
        // all digits, only too many of them
        bool digits = true;
        for (char c : s.substr(s.front() == '-' ? 1 : 0)) digits = digits && c >= '0' && c <= '9';
        if (digits) OverflowFailure(typeName);
    }
    // A stop before the end means trailing characters: "1.5" stops at the point and is refused,
    // not cut to 1.
    if (ec != std::errc() || ptr != s.data() + s.size()) FormatFailure(text);
    return value;
}

// A number text with an optional exponent; too large gives an infinity, too small zero.
double ParseNumberText(std::string_view text) {
    auto trimmed = rt::Trim(text);
    std::string_view s(trimmed);
    bool negative = false;
    // The sign is taken off by hand because from_chars knows no plus. It does accept a minus, so
    // without the second check "+-5" would read as a number.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) FormatFailure(text);
    }
    if (s.empty()) FormatFailure(text);
    double value = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ptr != s.data() + s.size()) FormatFailure(text);
    // The error code does not say which end of the range was passed, so the exponent's sign
    // decides: "1e-999" gives 0 and "1e999" infinity.
    if (ec == std::errc::result_out_of_range) {
        auto e = s.find_first_of("eE");
        bool tiny = e != std::string_view::npos && e + 1 < s.size() && s[e + 1] == '-';
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (ec != std::errc()) {
        FormatFailure(text);
    }
    // Putting the sign back last covers the replaced values too, so "-1e999" becomes minus
    // infinity.
    return negative ? -value : value;
}

// T must be a signed type, since the upper bound is derived by negating the lower one. The range
// is checked after rounding: 2147483647.5 rounds to 2147483648 and overflows an int32_t.
template <class T>
T RoundToInteger(double value, std::string_view typeName) {
    double rounded = std::nearbyint(value); // the default rounding mode: halves to even
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    // The largest int64_t has no exact double and would round up to 2^63, so the bound is one past
    // it and compared with a strict less-than.
    constexpr double high = -low; // 2^31 or 2^63, one past the largest value
    // Written as a negated range test so that NaN, which fails both comparisons, is an overflow
    // too. The cast below is undefined for values outside the range.
    if (!(rounded >= low && rounded < high)) OverflowFailure(typeName);
    return static_cast<T>(rounded);
}

// Shared by ToInt and ToLong. typeName carries its article for the overflow message ("for an
// Int32"), castName is the bare name for the cast message.
template <class T>
T ToInteger(const Json* value, std::string_view key, std::string_view typeName, std::string_view castName) {
    if (!value || value->is_null()) return 0;
    switch (value->type()) {
    case Json::value_t::number_integer: {
        auto v = value->get<int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) OverflowFailure(typeName);
        return static_cast<T>(v);
    }
    // The JSON parser stores whole numbers without a minus sign as unsigned, so 7 arrives here and
    // -3 in the case above.
    case Json::value_t::number_unsigned: {
        auto v = value->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) OverflowFailure(typeName);
        return static_cast<T>(v);
    }
    case Json::value_t::number_float:
        return RoundToInteger<T>(value->get<double>(), typeName);
    case Json::value_t::boolean:
        return value->get<bool>() ? 1 : 0;
    case Json::value_t::string: {
        // The text is read at 64 bits first and then held to T: "99999999999" passes the parser
        // and overflows only for an int32_t.
        auto v = ParseIntegerText(value->get_ref<const std::string&>(), typeName);
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) OverflowFailure(typeName);
        return static_cast<T>(v);
    }
    default:
        CastFailure(*value, castName, key);
    }
}

// Days since 1970-01-01, negative before it. The date must have passed ValidDate.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return sys_days(year{y} / month{m} / day{d}).time_since_epoch().count();
}

// ok() knows month lengths and leap years, so 30 February is refused here, as is the year 0000.
bool ValidDate(int y, int m, int d) {
    using namespace std::chrono;
    return y >= 1 && y <= 9999 && year_month_day(year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}).ok();
}

// Reads exactly n digits at pos.
bool Digits(std::string_view s, size_t& pos, size_t n, int& out) {
    // On failure pos and out stay as they were; on success pos moves past the digits. The readers
    // chain on this, one call starting where the last one ended.
    if (pos + n > s.size()) return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    pos += n;
    out = v;
    return true;
}

// The fields as read, not yet checked against the calendar. The zero defaults make a bare date
// midnight, and hasOffset false marks local time.
struct Parts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int64_t nanos = 0;
    bool hasOffset = false;
    int offsetMinutes = 0;
};

std::optional<UtcDateTime> Compose(const Parts& p) {
    // Hour 24 and second 60 are refused, so neither an end-of-day "24:00" nor a leap second is
    // read.
    if (!ValidDate(p.year, p.month, p.day) || p.hour > 23 || p.minute > 59 || p.second > 59) return std::nullopt;
    using namespace std::chrono;
    int64_t days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day));
    // The clock's range ends in 2262.
    if (days > 106000 || days < -106000) return std::nullopt;
    // The sum counts nanoseconds in 64 bits. 106000 days are about 9.16e18 of them, just under the
    // limit of about 9.22e18, so the day check has to come before this line.
    auto local = sys_days(std::chrono::days(days)) + hours(p.hour) + minutes(p.minute) + seconds(p.second) +
                 nanoseconds(p.nanos);
    // The offset is local time minus UTC, so it is subtracted: 12:20:30 at +120 minutes becomes
    // 10:20:30 UTC. The hook is asked only when the text names no offset.
    auto offset = p.hasOffset ? minutes(p.offsetMinutes) : RecordHooks::LocalUtcOffset();
    return time_point_cast<system_clock::duration>(local - offset);
}

std::optional<UtcDateTime> ParseIso(std::string_view s) {
    Parts p;
    size_t pos = 0;
    // In each condition the bounds check stands before s[pos++], and the short circuit keeps the
    // index inside the text.
    if (!Digits(s, pos, 4, p.year) || pos >= s.size() || s[pos++] != '-' || !Digits(s, pos, 2, p.month) ||
        pos >= s.size() || s[pos++] != '-' || !Digits(s, pos, 2, p.day))
        return std::nullopt;
    // A text that ends after the date is complete, and so is one that ends after the minutes.
    if (pos < s.size()) {
        if (s[pos] != 'T' && s[pos] != 't' && s[pos] != ' ') return std::nullopt;
        ++pos;
        if (!Digits(s, pos, 2, p.hour) || pos >= s.size() || s[pos++] != ':' || !Digits(s, pos, 2, p.minute))
            return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!Digits(s, pos, 2, p.second)) return std::nullopt;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                // The first fraction digit is worth 100,000,000 nanoseconds: ".25" adds
                // 200,000,000 and 50,000,000. After nine digits the scale is 0, so further digits
                // are consumed but add nothing.
                int64_t scale = 100000000;
                size_t start = pos;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
                    p.nanos += (s[pos] - '0') * scale;
                    scale /= 10;
                    ++pos;
                }
                if (pos == start) return std::nullopt;
            }
        }
        if (pos < s.size()) {
            char c = s[pos];
            if (c == 'Z' || c == 'z') {
                // The offset stays 0; setting the flag is what keeps the text from being taken as
                // local time.
                p.hasOffset = true;
                ++pos;
            } else if (c == '+' || c == '-') {
                ++pos;
                int oh = 0, om = 0;
                // The colon and the minutes are optional, so "+02", "+0200" and "+02:00" read
                // alike.
                if (!Digits(s, pos, 2, oh)) return std::nullopt;
                if (pos < s.size() && s[pos] == ':') ++pos;
                if (pos < s.size() && !Digits(s, pos, 2, om)) return std::nullopt;
                if (oh > 14 || om > 59) return std::nullopt;
                p.hasOffset = true;
                // The sign covers hours and minutes together: "-02:30" is -150 minutes.
                p.offsetMinutes = (c == '-' ? -1 : 1) * (oh * 60 + om);
            }
        }
    }
    // Anything left over makes the whole text invalid.
    if (pos != s.size()) return std::nullopt;
    return Compose(p);
}

// "Wed, 01 May 2024 10:20:30 GMT"
std::optional<UtcDateTime> ParseHttp(std::string_view s) {
    static constexpr std::array<std::string_view, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The weekday before the comma is skipped without being compared with the date.
    auto comma = s.find(", ");
    if (comma == std::string_view::npos) return std::nullopt;
    auto parts = rt::Split(s.substr(comma + 2), ' ');
    if (parts.size() != 5) return std::nullopt;
    Parts p;
    size_t pos = 0;
    std::string_view day = parts[0];
    // A day may have one digit or two. The check of pos refuses longer pieces, whose first two
    // digits would otherwise pass.
    if (!Digits(day, pos, day.size() == 1 ? 1 : 2, p.day) || pos != day.size()) return std::nullopt;
    p.month = 0;
    for (size_t i = 0; i < months.size(); ++i)
        if (rt::EqualsIgnoreCase(parts[1], months[i])) p.month = static_cast<int>(i) + 1;
    pos = 0;
    // Month 0 means that no name matched.
    if (p.month == 0 || !Digits(parts[2], pos, 4, p.year) || pos != parts[2].size()) return std::nullopt;
    std::string_view time = parts[3];
    pos = 0;
    if (!Digits(time, pos, 2, p.hour) || pos >= time.size() || time[pos++] != ':' || !Digits(time, pos, 2, p.minute) ||
        pos >= time.size() || time[pos++] != ':' || !Digits(time, pos, 2, p.second) || pos != time.size())
        return std::nullopt;
    // Both accepted zone names mean UTC, so the offset can stay 0.
    if (!rt::EqualsIgnoreCase(parts[4], "GMT") && !rt::EqualsIgnoreCase(parts[4], "UTC")) return std::nullopt;
    p.hasOffset = true;
    return Compose(p);
}

} // namespace

// The result points into dict and holds only as long as that entry does. A value that is no
// dictionary reads like an absent key.
const Json* WireConvert::Find(const Json& dict, std::string_view key) {
    if (!dict.is_object()) return nullptr;
    auto it = dict.find(std::string(key));
    if (it == dict.end() || it->is_null()) return nullptr;
    return &*it;
}

// Unlike Find, this is true for a key that holds null, so it can tell null from absent.
bool WireConvert::Has(const Json& dict, std::string_view key) {
    return dict.is_object() && dict.contains(std::string(key));
}

// Hands back the argument itself, so the reference lives no longer than the value passed in.
const Json& WireConvert::RequireDictionary(const Json& value, std::string_view what) {
    if (!value.is_object())
        throw rt::InvalidCastException(
            fmt::format("Unable to cast a value of type '{}' to a dictionary ({}).", value.type_name(), what));
    return value;
}

int32_t WireConvert::ToInt(const Json* value, std::string_view key) {
    return ToInteger<int32_t>(value, key, "an Int32", "Int32");
}

int64_t WireConvert::ToLong(const Json* value, std::string_view key) {
    return ToInteger<int64_t>(value, key, "an Int64", "Int64");
}

// A float has 24 significant bits, so large whole numbers lose their last digits: 16777217 becomes
// 16777216.
float WireConvert::ToFloat(const Json* value, std::string_view key) {
    if (!value || value->is_null()) return 0;
    switch (value->type()) {
    case Json::value_t::number_integer:
        return static_cast<float>(value->get<int64_t>());
    case Json::value_t::number_unsigned:
        return static_cast<float>(value->get<uint64_t>());
    case Json::value_t::number_float:
        return static_cast<float>(value->get<double>());
    case Json::value_t::boolean:
        return value->get<bool>() ? 1.0f : 0.0f;
    case Json::value_t::string:
        return static_cast<float>(ParseNumberText(value->get_ref<const std::string&>()));
    default:
        CastFailure(*value, "Single", key);
    }
}

Model::Decimal WireConvert::ToDecimal(const Json* value, std::string_view key) {
    if (!value || value->is_null()) return {};
    switch (value->type()) {
    case Json::value_t::number_integer:
        return Decimal::FromInt64(value->get<int64_t>());
    // Goes through text because an unsigned value can exceed int64_t: 18446744073709551615 would
    // not survive FromInt64.
    case Json::value_t::number_unsigned: {
        auto v = value->get<uint64_t>();
        return Decimal::Parse(std::to_string(v));
    }
    case Json::value_t::number_float:
        return Decimal::FromDouble(value->get<double>());
    case Json::value_t::boolean:
        return Decimal::FromInt64(value->get<bool>() ? 1 : 0);
    // Decimal::Parse sets the accepted form here, not ParseNumberText, so a text that ToFloat
    // takes, such as "1e3", can fail.
    case Json::value_t::string:
        return Decimal::Parse(value->get_ref<const std::string&>());
    default:
        CastFailure(*value, "Decimal", key);
    }
}

bool WireConvert::ToFlag(const Json* value, std::string_view key) {
    if (!value || value->is_null()) return false;
    switch (value->type()) {
    case Json::value_t::boolean:
        return value->get<bool>();
    case Json::value_t::number_integer:
        return value->get<int64_t>() != 0;
    case Json::value_t::number_unsigned:
        return value->get<uint64_t>() != 0;
    case Json::value_t::number_float:
        return value->get<double>() != 0;
    // Only the two words count. A number text such as "1" is a format failure, although the number
    // 1 is true.
    case Json::value_t::string: {
        auto text = rt::Trim(value->get_ref<const std::string&>());
        if (rt::EqualsIgnoreCase(text, "True")) return true;
        if (rt::EqualsIgnoreCase(text, "False")) return false;
        throw rt::FormatException(
            fmt::format("String '{}' was not recognized as a valid Boolean.", value->get_ref<const std::string&>()));
    }
    default:
        CastFailure(*value, "Boolean", key);
    }
}

std::optional<std::string> WireConvert::ToText(const Json* value, std::string_view key) {
    if (!value || value->is_null()) return std::nullopt;
    // Numbers and booleans are not turned into text; 7 is a cast failure.
    if (!value->is_string()) CastFailure(*value, "String", key);
    return value->get<std::string>();
}

// The key is passed twice: to find the entry, and to name it in a cast failure.
int32_t WireConvert::Int(const Json& dict, std::string_view key) { return ToInt(Find(dict, key), key); }
int64_t WireConvert::Long(const Json& dict, std::string_view key) { return ToLong(Find(dict, key), key); }
float WireConvert::Float(const Json& dict, std::string_view key) { return ToFloat(Find(dict, key), key); }
Model::Decimal WireConvert::Decimal(const Json& dict, std::string_view key) { return ToDecimal(Find(dict, key), key); }
bool WireConvert::Flag(const Json& dict, std::string_view key) { return ToFlag(Find(dict, key), key); }
std::optional<std::string> WireConvert::Text(const Json& dict, std::string_view key) {
    return ToText(Find(dict, key), key);
}

std::optional<std::string> WireConvert::TextOrNull(const Json& dict, std::string_view key) {
    const Json* value = Find(dict, key);
    // Swallows the wrong kinds that Text would throw on.
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::string WireConvert::TextOrEmpty(const Json& dict, std::string_view key) {
    return TextOrNull(dict, key).value_or(std::string());
}

const Json* WireConvert::Object(const Json& dict, std::string_view key) {
    const Json* value = Find(dict, key);
    if (value && !value->is_object()) CastFailure(*value, "Dictionary", key);
    return value;
}

bool WireConvert::StrictBool(const Json& dict, std::string_view key) {
    const Json* value = Find(dict, key);
    if (!value) throw rt::NullReferenceException(fmt::format("The key '{}' holds no value.", key));
    if (!value->is_boolean()) CastFailure(*value, "Boolean", key);
    return value->get<bool>();
}

int64_t WireConvert::StrictLong(const Json& dict, std::string_view key) {
    const Json* value = Find(dict, key);
    if (!value) throw rt::NullReferenceException(fmt::format("The key '{}' holds no value.", key));
    // is_number_integer holds for signed and unsigned values alike. One above the int64_t range is
    // a cast failure here, where Long reports an overflow.
    if (value->is_number_integer()) {
        if (value->is_number_unsigned() &&
            value->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            CastFailure(*value, "Int64", key);
        return value->get<int64_t>();
    }
    CastFailure(*value, "Int64", key);
}

double WireConvert::StrictDouble(const Json& dict, std::string_view key) {
    const Json* value = Find(dict, key);
    if (!value) throw rt::NullReferenceException(fmt::format("The key '{}' holds no value.", key));
    // JSON writers do not keep 1.0 apart from 1, so a whole number is a double too.
    if (value->is_number_float()) return value->get<double>();
    // Asked before the signed case, because is_number_integer is also true for unsigned values and
    // the largest of them would turn negative as int64_t.
    if (value->is_number_unsigned()) return static_cast<double>(value->get<uint64_t>());
    if (value->is_number_integer()) return static_cast<double>(value->get<int64_t>());
    CastFailure(*value, "Double", key);
}

std::optional<UtcDateTime> WireConvert::TryParseDateTime(std::string_view text) {
    auto trimmed = rt::Trim(text);
    if (trimmed.empty()) return std::nullopt;
    // A text that fails as ISO, even for an impossible date, goes on to the HTTP reader, which
    // gives up unless it finds a comma and a space.
    if (auto iso = ParseIso(trimmed)) return iso;
    return ParseHttp(trimmed);
}

std::string WireConvert::BoolText(bool value) { return value ? "True" : "False"; }

std::string WireConvert::TextOf(const std::optional<std::string>& text) { return text.value_or(std::string()); }

std::string WireConvert::FloatText(float value) {
    // fmt would write "nan" and "inf", so these are spelled out first. Other values get the
    // shortest text that reads back as the same float.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return fmt::format("{}", value);
}

std::string WireConvert::DateTimeText(UtcDateTime value) {
    using namespace std::chrono;
    auto ms = time_point_cast<milliseconds>(value);
    // floor, not a cast, keeps the time of day positive before 1970: one millisecond before the
    // epoch is day -1 at 23:59:59.999.
    auto days = floor<std::chrono::days>(ms);
    year_month_day date(days);
    hh_mm_ss<milliseconds> time(ms - days);
    // Written in UTC with three fraction digits, a form that TryParseDateTime reads back to the
    // millisecond.
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), time.hours().count(),
                       time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

} // namespace VantorSDK::Scripts::Data::Model
