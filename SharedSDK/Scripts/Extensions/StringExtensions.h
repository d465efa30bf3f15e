#pragma once
#include "runtime/TypeName.h"

#include <optional>
#include <string>
#include <string_view>

namespace SharedSDK::Scripts::Extensions {

class StringExtensions {
public:
    StringExtensions() = delete;

    // "NA" marks a disabled advert unit id; false for null.
    static bool IsNA(const std::optional<std::string>& str);
    // The last length characters (UTF-16 code units, never splitting a character); the whole text when
    // length is at least its length. Null: ArgumentNullException "value"; negative length:
    // ArgumentOutOfRangeException "length", "Length is less than zero".
    static std::string Right(const std::optional<std::string>& value, int length);
    // str extended by the shortest tail of ending that makes it end with ending; null gives ending.
    static std::string WithEnding(const std::optional<std::string>& str, std::string_view ending);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::StringExtensions, "SharedSDK.Scripts.Extensions.StringExtensions")
