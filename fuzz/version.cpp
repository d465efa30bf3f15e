// The version record reader and the version comparison: the first byte chooses which; comparisons get
// two texts separated by a NUL byte.
#include "SharedSDK/Scripts/Build/Version.h"
#include "FuzzSupport.h"
#include "engine/Console.h"
#include "runtime/Exceptions.h"

using SharedSDK::Scripts::Build::Version;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const bool quiet = (engine::Console::SetStderrEnabled(false), true);
    (void)quiet;
    if (size < 1) return 0;
    const std::string text = fuzz::Text(data + 1, size - 1);
    try {
        if (data[0] & 1) {
            auto split = text.find('\0');
            std::string a = text.substr(0, split);
            std::string b = split == std::string::npos ? "1.0.0" : text.substr(split + 1);
            int forward = Version::Compare(a, b);
            fuzz::Require(Version::Compare(b, a) == -forward, "comparison is antisymmetric");
        } else {
            Version::FromJson(text);
        }
    } catch (const rt::Exception&) {
    }
    return 0;
}
