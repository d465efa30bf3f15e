/*
 * Reads scheme and host out of an address by plain text search, and joins a redirect's target to
 * the address that answered it. HostOf and Resolve both rest on SchemeOf to tell an absolute
 * address, and on PathStart to find where the authority ends. Nothing is kept between calls, and
 * text that does not fit gives an empty string instead of an exception.
 */
#include "platform/webview/PageAddress.h"

#include "runtime/Text.h"

namespace platform::webview {

namespace {
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSchemeChar(char c) { return IsAlpha(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; }

// Where the path starts: after "scheme://authority", or 0 when the address has no authority.
size_t PathStart(std::string_view url) {
    auto marker = url.find("://");
    if (marker == std::string_view::npos) return 0;
    auto end = url.find_first_of("/?#", marker + 3);
    return end == std::string_view::npos ? url.size() : end;
}
} // namespace

std::string PageAddress::SchemeOf(std::string_view url) {
    auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAlpha(url[0])) return {};
    // One character outside the scheme set means the colon belongs to something else: "a/b:c" has
    // no scheme, so Resolve treats it as relative.
    for (size_t i = 1; i < colon; ++i)
        if (!IsSchemeChar(url[i])) return {};
    return rt::ToLowerInvariant(url.substr(0, colon));
}

std::string PageAddress::HostOf(std::string_view url) {
    auto marker = url.find("://");
    if (SchemeOf(url).empty() || marker == std::string_view::npos) return {};
    auto authority = url.substr(marker + 3, PathStart(url) - marker - 3);
    if (authority.empty() || authority.find('@') != std::string_view::npos) return {};
    auto colon = authority.rfind(':');
    // Cuts the port: "Example.com:8443" gives "example.com". An authority ending in ']' is a
    // bracketed IPv6 address without a port, whose last colon is part of it.
    if (colon != std::string_view::npos && authority.back() != ']') authority = authority.substr(0, colon);
    return rt::ToLowerInvariant(authority);
}

std::string PageAddress::Resolve(std::string_view base, std::string_view location) {
    if (!SchemeOf(location).empty()) return std::string(location);
    if (rt::StartsWith(location, "//")) return SchemeOf(base) + ":" + std::string(location);
    auto pathStart = PathStart(base);
    std::string origin(base.substr(0, pathStart));
    if (rt::StartsWith(location, "/")) return origin + std::string(location);
    auto path = base.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    auto slash = path.rfind('/');
    std::string folder = slash == std::string_view::npos ? "/" : std::string(path.substr(0, slash + 1));
    return origin + folder + std::string(location);
}

} // namespace platform::webview
