/*
 * Judges addresses by their text alone, without resolving or opening them. SchemeOf does the first
 * split and HostOf builds on it. IsWebAddress is simply a non-empty HostOf, so whatever HostOf
 * refuses stops being a web address, and IsAllowed then falls back to the caller's schemes.
 */
#include "SharedSDK/Scripts/Utility/UrlGuard.h"

#include "runtime/Text.h"

namespace SharedSDK::Scripts::Utility {

namespace {

bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Nothing a browser would quietly rewrite or a reader would not see.
bool HasOnlyVisibleCharacters(std::string_view url) {
    // Unsigned, so bytes above 0x7F pass; as negative signed values they would fall under the 0x20
    // test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F || c == '\\') return false;
    return true;
}

} // namespace

std::string UrlGuard::SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return {};
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!IsAlpha(c) && !IsDigit(c) && c != '+' && c != '-' && c != '.') return {};
    }
    return rt::ToLowerInvariant(url.substr(0, colon));
}

std::string UrlGuard::HostOf(std::string_view url) {
    if (!HasOnlyVisibleCharacters(url)) return {};
    auto scheme = SchemeOf(url);
    if (scheme != "http" && scheme != "https") return {};
    auto rest = url.substr(scheme.size() + 1);
    if (!rt::StartsWith(rest, "//")) return {};
    rest.remove_prefix(2);
    auto authority = rest.substr(0, rest.find_first_of("/?#"));
    // "https://good.example@bad.example" shows one host and opens another.
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    // Cuts the port at the last colon, except when a bracketed IPv6 host ends the text: "[::1]:80"
    // gives "[::1]", and "[::1]" stays whole. ":80" leaves an empty host, which is refused.
    auto host = authority.substr(0, authority.rfind(':') == std::string_view::npos || authority.back() == ']'
                                        ? authority.size()
                                        : authority.rfind(':'));
    return rt::ToLowerInvariant(host);
}

bool UrlGuard::IsWebAddress(std::string_view url) { return !HostOf(url).empty(); }

bool UrlGuard::IsAllowed(std::string_view url, const std::vector<std::string>& appSchemes) {
    if (IsWebAddress(url)) return true;
    if (!HasOnlyVisibleCharacters(url)) return false;
    auto scheme = SchemeOf(url);
    // Refuses a scheme with nothing after it: "app:" has 4 characters, equal to 3 + 1.
    if (scheme.empty() || url.size() == scheme.size() + 1) return false;
    for (const auto& allowed : appSchemes)
        if (!allowed.empty() && rt::EqualsIgnoreCase(scheme, allowed)) return true;
    return false;
}

} // namespace SharedSDK::Scripts::Utility
