#pragma once
// Bech32 text (a prefix, '1', 5-bit data and a six-character checksum, as published), without the
// 90-character limit unless one is asked for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

class Bech32 {
public:
    Bech32() = delete;
    struct Decoded {
        std::string hrp;                // in lower case
        std::vector<std::uint8_t> data; // 5-bit groups, the checksum removed
    };
    // None for text of mixed case, with characters outside 33..126, without the separator '1', with an
    // empty prefix, fewer than six checksum characters, a character outside the alphabet or a wrong
    // checksum. maxLength 0: no limit.
    static std::optional<Decoded> Decode(std::string_view text, std::size_t maxLength = 0);
    // Lower-case text of hrp, '1', the data and its checksum.
    static std::string Encode(std::string_view hrp, const std::vector<std::uint8_t>& data);
    // The bytes as bech32 text under hrp, in upper case when asked (as QR codes and wallets prefer).
    static std::string EncodeBytes(std::string_view hrp, std::string_view bytes, bool upperCase);
    // Regroups bits (8 to 5 or 5 to 8); none when the leftover bits are not zero padding (pad false).
    static std::optional<std::vector<std::uint8_t>> ConvertBits(const std::vector<std::uint8_t>& in, int from, int to,
                                                                bool pad);
};

} // namespace rt
