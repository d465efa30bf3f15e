#pragma once
// What the views read of an address: its scheme and host (both lower case, empty when the address has
// none or hides its host behind user information), and a redirect's target resolved against the page.
#include <string>
#include <string_view>

namespace platform::webview {

struct PageAddress {
    PageAddress() = delete;

    static std::string SchemeOf(std::string_view url);
    static std::string HostOf(std::string_view url);
    // A Location value against the address that answered it: absolute, scheme-relative ("//host/x"),
    // host-relative ("/x") or relative to the page's folder ("x").
    static std::string Resolve(std::string_view base, std::string_view location);
};

} // namespace platform::webview
