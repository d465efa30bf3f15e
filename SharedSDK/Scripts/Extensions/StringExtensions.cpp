/*
 * Cuts, completes and compares text, partly as file paths. Right supplies the tails that
 * WithEnding tries in turn, and WithEnding gives AbsoluteDir the closing slash on which the prefix
 * test of IsSubPathOf depends. GetResourcesPath stands apart and walks an absolute path's folders
 * outward. Paths are handled as text, so the files need not exist.
 */
#include "SharedSDK/Scripts/Extensions/StringExtensions.h"

#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <filesystem>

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
    // A prefix shorter than asked means the cut fell inside a two-unit character, so one more unit
    // takes it into the head. For "a" plus such a character and length 1, skipUnits is 2, the
    // first head is "a", the second is the whole text, and the result is empty.
    if (rt::Utf16Length(head) < skipUnits) head = rt::Utf16Prefix(*value, skipUnits + 1);
    return value->substr(head.size());
}

std::string StringExtensions::WithEnding(const std::optional<std::string>& str, std::string_view ending) {
    if (!str) return std::string(ending);
    std::string endingText(ending);
    int endingLength = static_cast<int>(rt::Utf16Length(ending));
    // Shortest tail first, starting with none: "ab" with the ending "bc" fails as "ab" and matches
    // as "abc", so the shared "b" is not doubled.
    for (int n = 0; n <= endingLength; ++n) {
        std::string candidate = *str + Right(endingText, n);
        if (rt::EndsWith(candidate, ending)) return candidate;
    }
    return *str + endingText;
}

namespace {
// Absolute and normalised, so that "base/../elsewhere" does not count as inside base.
std::string AbsoluteDir(const std::string& path) {
    // Must come before parsing: where a backslash is an ordinary character, ".." between
    // backslashes would not be resolved.
    std::string unified = rt::Replace(path, "\\", "/");
    auto absolute = std::filesystem::absolute(std::filesystem::path(unified)).lexically_normal().string();
    return StringExtensions::WithEnding(absolute, "/");
}
} // namespace

bool StringExtensions::IsSubPathOf(const std::string& path, const std::string& baseDirPath) {
    // The slash on both sides keeps "/data/app/" from matching "/data/application/x/", yet lets a
    // folder count as inside itself.
    return rt::StartsWith(AbsoluteDir(path), AbsoluteDir(baseDirPath), true);
}

std::string StringExtensions::GetResourcesPath(const std::string& path) {
    if (path.empty()) throw rt::ArgumentNullException("path");
    namespace fs = std::filesystem;
    std::string name = fs::path(path).stem().string();
    std::string absolute = fs::absolute(fs::path(path)).lexically_normal().string();
    auto folders = rt::Split(absolute, '/');
    // The last part is the file itself; walk its folders outward.
    for (size_t i = folders.size() - 1; i-- > 0;) {
        if (folders[i] == "Resources") return name;
        name = folders[i] + "/" + name;
    }
    engine::Console::LogError("didnt find Resources in '" + absolute +
                              "' - make sure this is in a resources folder, or it won't work in a build!");
    return name;
}

} // namespace SharedSDK::Scripts::Extensions
