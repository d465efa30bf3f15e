#pragma once
// LNURL withdrawal links as the server hands them over: bech32 text (its checksum as published, without
// bech32's 90-character limit, since a link's address is longer) of one case, with the prefix "lnurl",
// whose data is an https address. A link is a bearer withdrawal: whoever holds it takes the payout, so
// it is checked before it goes anywhere and never logged.
#include "runtime/TypeName.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace VantorSDK::Scripts::Cashout {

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
    // Regroups bits (8 to 5 or 5 to 8); none when the leftover bits are not zero padding (pad false).
    static std::optional<std::vector<std::uint8_t>> ConvertBits(const std::vector<std::uint8_t>& in, int from, int to,
                                                                bool pad);
};

class Lnurl {
public:
    Lnurl() = delete;

    // The https address the link encodes; none for anything that is no LNURL.
    static std::optional<std::string> Decode(std::string_view lnurl);
    static bool IsValid(std::string_view lnurl) { return Decode(lnurl).has_value(); }
    // The link of an address, in upper case as wallets expect it.
    static std::string Encode(std::string_view url);
};

} // namespace VantorSDK::Scripts::Cashout

RT_TYPE_NAME(VantorSDK::Scripts::Cashout::Lnurl, "VantorSDK.Scripts.Cashout.Lnurl")
