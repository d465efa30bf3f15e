/*
 * Holds the text branch of the byte conversion that Crc32::Get applies to each element.
 */
#include "SharedSDK/Scripts/Helper/Crc32.h"

#include "runtime/Text.h"

namespace SharedSDK::Scripts::Helper {

std::uint8_t Crc32::ParseByte(std::string_view text) {
    std::string trimmed = rt::Trim(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // std::from_chars takes no plus sign, so one is skipped: "+7" gives 7.
    if (first != last && *first == '+') ++first;
    unsigned value = 0;
    auto [end, error] = std::from_chars(first, last, value);
    // Format is tested before range: "12x" stops early and is a format error, while "300" is read
    // whole and overflows.
    if (trimmed.empty() || error == std::errc::invalid_argument || end != last)
        throw rt::FormatException("Input string was not in a correct format.");
    if (error == std::errc::result_out_of_range || value > 255)
        throw rt::OverflowException("Value was either too large or too small for an unsigned byte.");
    return static_cast<std::uint8_t>(value);
}

} // namespace SharedSDK::Scripts::Helper
