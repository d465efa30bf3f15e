/*
 * Reduces UTF-8 text to one-byte characters, so the checksum depends on the replaced text and not
 * on the original encoding.
 */
#include "SharedSDK/Scripts/Helper/Crc32Helper.h"

#include "SharedSDK/Scripts/Helper/Crc32.h"
#include "runtime/Text.h"

#include <fmt/format.h>

namespace SharedSDK::Scripts::Helper {

std::string Crc32Helper::GetCrc32(std::string_view input) {
    std::string ascii;
    for (size_t pos = 0; pos < input.size();) {
        // The loop has no step of its own; decoding moves pos past the character.
        char32_t c = rt::DecodeUtf8(input, pos);
        if (c < 0x80) ascii += static_cast<char>(c);
        else ascii.append(c > 0xFFFF ? 2 : 1, '?');
    }
    return fmt::format("{:X}", Crc32().Get(ascii));
}

} // namespace SharedSDK::Scripts::Helper
