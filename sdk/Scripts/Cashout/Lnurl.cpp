/*
 * Converts between an LNURL and its address, and gives an address back only if it is a proper
 * https one.
 */
#include "sdk/Scripts/Cashout/Lnurl.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "runtime/Bech32.h"

namespace VantorSDK::Scripts::Cashout {

std::optional<std::string> Lnurl::Decode(std::string_view lnurl) {
    auto decoded = rt::Bech32::Decode(lnurl);
    if (!decoded || decoded->hrp != "lnurl") return std::nullopt;
    // Regroups bech32's 5-bit values into bytes without padding, so leftover bits that do not fit
    // make the link invalid.
    auto bytes = rt::Bech32::ConvertBits(decoded->data, 5, 8, false);
    if (!bytes) return std::nullopt;
    std::string url(bytes->begin(), bytes->end());
    if (SharedSDK::Scripts::Utility::UrlGuard::SchemeOf(url) != "https" ||
        !SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(url))
        return std::nullopt;
    return url;
}

std::string Lnurl::Encode(std::string_view url) { return rt::Bech32::EncodeBytes("lnurl", url, true); }

} // namespace VantorSDK::Scripts::Cashout
