#include "SharedSDK/Scripts/Extensions/StringExtensions.h"

#include "runtime/Exceptions.h"
#include "runtime/Text.h"

namespace SharedSDK::Scripts::Extensions {

bool StringExtensions::IsNA(const std::optional<std::string>& str) { return str && *str == "NA"; }

std::string StringExtensions::Right(const std::optional<std::string>& value, int length) {
    if (!value) throw rt::ArgumentNullException("value");
    if (length < 0) throw rt::ArgumentOutOfRangeException("length", "Length is less than zero");
    size_t total = rt::Utf16Length(*value);
    if (static_cast<size_t>(length) >= total) return *value;
    // Skip the characters in front of the tail; a character that would be split stays out.
    size_t skipUnits = total - static_cast<size_t>(length);
    auto head = rt::Utf16Prefix(*value, skipUnits);
    if (rt::Utf16Length(head) < skipUnits) head = rt::Utf16Prefix(*value, skipUnits + 1);
    return value->substr(head.size());
}

std::string StringExtensions::WithEnding(const std::optional<std::string>& str, std::string_view ending) {
    if (!str) return std::string(ending);
    std::string endingText(ending);
    int endingLength = static_cast<int>(rt::Utf16Length(ending));
    for (int n = 0; n <= endingLength; ++n) {
        std::string candidate = *str + Right(endingText, n);
        if (rt::EndsWith(candidate, ending)) return candidate;
    }
    return *str + endingText;
}

} // namespace SharedSDK::Scripts::Extensions
