#pragma once
#include "runtime/TypeName.h"

#include <string>
#include <string_view>

namespace SharedSDK::Scripts::Extensions {

class UriExtensions {
public:
    UriExtensions() = delete;

    // The address with the query parameter set to the value: a name already present (compared without
    // regard to case) keeps its first spelling and position and gets the new value, its other occurrences
    // go; a new name is appended. Every other piece of the query stays exactly as it was written.
    static std::string AddParameter(std::string_view url, std::string_view paramName, std::string_view paramValue);

    // Form encoding in UTF-8: letters, digits and ! ( ) * - . _ stay, a space becomes '+', every other
    // byte '%' and two lower-case hexadecimal digits.
    static std::string FormEncode(std::string_view text);
    // Percent-decoding with '+' read as a space; malformed escapes stay as they are.
    static std::string FormDecode(std::string_view text);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::UriExtensions, "SharedSDK.Scripts.Extensions.UriExtensions")
