#pragma once
// The one check every address from outside (server, page, link, push, settings) passes before anything
// opens it: web addresses (http and https with a host) pass, and so do the app's own schemes where the
// caller names them. Everything else (javascript:, file:, intent:, data:, addresses without a scheme,
// with white space, control characters or backslashes, or with user information before the host) is
// refused.
#include "runtime/TypeName.h"

#include <string>
#include <string_view>
#include <vector>

namespace SharedSDK::Scripts::Utility {

class UrlGuard {
public:
    UrlGuard() = delete;

    // An http or https address with a host.
    static bool IsWebAddress(std::string_view url);
    // A web address, or an address in one of the named schemes (compared without regard to case).
    static bool IsAllowed(std::string_view url, const std::vector<std::string>& appSchemes = {});
    // The host of a web address in lower case; empty for anything IsWebAddress refuses.
    static std::string HostOf(std::string_view url);
    // The scheme in lower case; empty when the text has none.
    static std::string SchemeOf(std::string_view url);
};

} // namespace SharedSDK::Scripts::Utility

RT_TYPE_NAME(SharedSDK::Scripts::Utility::UrlGuard, "SharedSDK.Scripts.Utility.UrlGuard")
