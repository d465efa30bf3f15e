// Adding a query parameter to an outside address: the input holds the address, the name and the value,
// separated by NUL bytes.
#include "FuzzSupport.h"
#include "SharedSDK/Scripts/Extensions/UriExtensions.h"
#include "runtime/Exceptions.h"

using SharedSDK::Scripts::Extensions::UriExtensions;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string input = fuzz::Text(data, size);
    auto first = input.find('\0');
    auto second = first == std::string::npos ? std::string::npos : input.find('\0', first + 1);
    std::string url = input.substr(0, first);
    std::string name = first == std::string::npos ? "p" : input.substr(first + 1, second - first - 1);
    std::string value = second == std::string::npos ? "v" : input.substr(second + 1);
    try {
        UriExtensions::AddParameter(url, name, value);
    } catch (const rt::Exception&) {
    }
    fuzz::Require(UriExtensions::FormDecode(UriExtensions::FormEncode(value)) == value,
                  "form encoding round-trips");
    return 0;
}
