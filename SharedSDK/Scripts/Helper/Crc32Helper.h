#pragma once
#include "runtime/TypeName.h"

#include <string>
#include <string_view>

namespace SharedSDK::Scripts::Helper {

class Crc32Helper {
public:
    Crc32Helper() = delete;

    // The CRC-32 of the text's ASCII bytes, each character outside ASCII taken as '?' (one per UTF-16
    // unit, so a character beyond U+FFFF gives two), in upper-case hexadecimal without leading zeros.
    static std::string GetCrc32(std::string_view input);
};

} // namespace SharedSDK::Scripts::Helper

RT_TYPE_NAME(SharedSDK::Scripts::Helper::Crc32Helper, "SharedSDK.Scripts.Helper.Crc32Helper")
