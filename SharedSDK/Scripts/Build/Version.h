#pragma once
// An SDK version record, as the version text resources hold it: {"SDKversion": "1.4.2", "buildNumber": 412}.
// Compare orders dotted version texts numerically, part by part.
#include "runtime/TypeName.h"

#include <cstdint>
#include <optional>
#include <string>

namespace SharedSDK::Scripts::Build {

struct Version {
    std::int32_t buildNumber = 0;
    std::string SDKversion;

    // Members that are absent keep their defaults; text that is not a JSON object, or members of the
    // wrong kind, raise FormatException.
    static Version FromJson(const std::string& json);

    // 1 when ver1 is the later version, -1 when ver2 is, 0 when they are equal. The first three parts
    // count (1.2.3.4 equals 1.2.3.9); a part one version lacks counts as 0, so 1.2 equals 1.2.0. A part
    // that is empty or not a 32-bit decimal integer raises FormatException (OverflowException when out
    // of range), but only once it is reached. A null text: ArgumentNullException "ver1" / "ver2".
    // Writes a console line for the comparison and one per part compared.
    static int Compare(const std::optional<std::string>& ver1, const std::optional<std::string>& ver2);
    static int comparePart(const std::string& part1, const std::string& part2);
};

} // namespace SharedSDK::Scripts::Build

RT_TYPE_NAME(SharedSDK::Scripts::Build::Version, "SharedSDK.Scripts.Build.Version")
