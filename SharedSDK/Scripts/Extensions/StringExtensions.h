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
    // Whether path lies inside baseDirPath (or is it): both made absolute and normalised ("." and ".."
    // resolved, backslashes read as '/'), each with a trailing separator, compared ignoring case.
    static bool IsSubPathOf(const std::string& path, const std::string& baseDirPath);
    // The resource path of a file inside a "Resources" folder: the folders between the nearest enclosing
    // "Resources" and the file, then the file name without extension, joined with '/'. Without such a
    // folder an error line says so and the whole folder chain comes back. Empty: ArgumentNullException
    // "path".
    static std::string GetResourcesPath(const std::string& path);
};

} // namespace SharedSDK::Scripts::Extensions

RT_TYPE_NAME(SharedSDK::Scripts::Extensions::StringExtensions, "SharedSDK.Scripts.Extensions.StringExtensions")
