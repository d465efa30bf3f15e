/*
 * Reads the text of a configuration value as a boolean, an integer or a floating number, parsing
 * it anew at each call after trimming white space. Unknown text is simply false as a boolean,
 * while the number readings throw unless the whole text is a number.
 */
#include "platform/backend/ConfigValue.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <charconv>

namespace platform::backend {

namespace {
constexpr const char* kNotANumber = "Input string was not in a correct format.";
}

bool ConfigValue::BooleanValue() const {
    auto text = rt::ToLowerInvariant(rt::Trim(_text));
    return text == "1" || text == "true" || text == "t" || text == "yes" || text == "y" || text == "on";
}

long long ConfigValue::LongValue() const {
    // A default-made value has empty text, which the parse below would refuse.
    if (_source == ValueSource::StaticValue) return 0;
    auto text = rt::Trim(_text);
    const char* first = text.data();
    const char* last = first + text.size();
    // std::from_chars takes a minus sign but no plus sign.
    if (first != last && *first == '+') ++first;
    long long value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // "12a" stops at the 'a' and a number beyond 64 bits sets ec; both are refused.
    if (first == last || ec != std::errc() || ptr != last) throw rt::FormatException(kNotANumber);
    return value;
}

double ConfigValue::DoubleValue() const {
    if (_source == ValueSource::StaticValue) return 0;
    auto text = rt::Trim(_text);
    const char* first = text.data();
    const char* last = first + text.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    // Ignores the locale: the decimal separator is always a point.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc() || ptr != last) throw rt::FormatException(kNotANumber);
    return value;
}

} // namespace platform::backend
