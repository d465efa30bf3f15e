#pragma once
// LNURL withdrawal links as the server hands them over: bech32 text (its checksum as published, without
// bech32's 90-character limit, since a link's address is longer) of one case, with the prefix "lnurl",
// whose data is an https address. A link is a bearer withdrawal: whoever holds it takes the payout, so
// it is checked before it goes anywhere and never logged. The text itself is rt::Bech32.
#include "runtime/TypeName.h"

#include <optional>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::Cashout {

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
