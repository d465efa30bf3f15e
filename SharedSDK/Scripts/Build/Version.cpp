/*
 * Reads version records from JSON and orders dotted version texts. Compare splits both texts at
 * the dots and hands up to three pairs of parts to comparePart, which turns them into integers
 * through ParsePart and logs the outcome; the first unequal pair decides. Bad input leaves as an
 * exception, so no return value stands for a failure.
 */
#include "SharedSDK/Scripts/Build/Version.h"

#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "runtime/Json.h"
#include "runtime/Text.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <vector>

namespace SharedSDK::Scripts::Build {

namespace {
// A signed 32-bit decimal integer with optional white space around it and an optional sign.
std::int32_t ParsePart(const std::string& part) {
    std::string text = rt::Trim(part);
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // from_chars accepts a leading minus but no plus, so a plus is stepped over here: "+2" is read
    // from the "2".
    if (begin != end && *begin == '+') ++begin;
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec == std::errc::result_out_of_range) throw rt::OverflowException("Value was either too large or too small for an Int32.");
    // ptr must reach the end, which rejects "3-beta" after its 3. The last condition rejects a
    // second sign after a skipped plus: "+-5" would otherwise parse as -5.
    if (text.empty() || ec != std::errc() || ptr != end || (begin != text.data() && (*begin == '-' || *begin == '+')))
        throw rt::FormatException("The input string '" + part + "' was not in a correct format.");
    return value;
}

// Only a missing part becomes "0". A part that is present but empty, such as the middle of "1..2",
// is passed on empty and fails in ParsePart.
std::string PartAt(const std::vector<std::string>& parts, size_t index) {
    return index < parts.size() ? parts[index] : std::string("0");
}
} // namespace

Version Version::FromJson(const std::string& json) {
    auto data = rt::ParseJson<nlohmann::json>(json);
    if (!data || !data->is_object()) throw rt::FormatException("The version record is not a JSON object.");
    Version version;
    // A JSON null is treated like an absent member and leaves the default.
    if (auto it = data->find("SDKversion"); it != data->end() && !it->is_null()) {
        if (!it->is_string()) throw rt::FormatException("The version record's SDKversion is not a text.");
        version.SDKversion = it->get<std::string>();
    }
    if (auto it = data->find("buildNumber"); it != data->end() && !it->is_null()) {
        // A number the field cannot hold (1e20, 1.5) is a format error, never a wrapped or undefined value.
        auto number = it->is_number() ? rt::JsonInteger<std::int32_t>(*it) : std::nullopt;
        if (!number) throw rt::FormatException("The version record's buildNumber is not a whole 32-bit number.");
        version.buildNumber = *number;
    }
    return version;
}

int Version::Compare(const std::optional<std::string>& ver1, const std::optional<std::string>& ver2) {
    if (!ver1) throw rt::ArgumentNullException("ver1");
    if (!ver2) throw rt::ArgumentNullException("ver2");
    engine::Console::Log("Version.Compare() " + *ver1 + " " + *ver2);
    auto parts1 = rt::Split(*ver1, '.');
    auto parts2 = rt::Split(*ver2, '.');
    for (size_t i = 0; i < 3; ++i) {
        int result = comparePart(PartAt(parts1, i), PartAt(parts2, i));
        // For "1.10.0" and "1.9.9" the first pair ties at 1 and the second gives 10 > 9, so 1 is
        // returned and the third pair is never parsed.
        if (result != 0 || i == 2) return result;
    }
    return 0;
}

int Version::comparePart(const std::string& part1, const std::string& part2) {
    std::int32_t first = ParsePart(part1);
    std::int32_t second = ParsePart(part2);
    if (first > second) {
        engine::Console::Log("Version.comparePart() First bigger");
        return 1;
    }
    if (first < second) {
        engine::Console::Log("Version.comparePart() Second bigger");
        return -1;
    }
    engine::Console::Log("Version.comparePart() Equal");
    return 0;
}

} // namespace SharedSDK::Scripts::Build
