#pragma once
// Web pages: the publisher labels' support and terms pages, each game's help-centre, privacy and store
// pages (deployment settings), and the web sign-in page.
#include "runtime/TypeName.h"

#include <string>
#include <string_view>

namespace Constants {

class URLs {
public:
    URLs() = delete;

    static std::string VANTOR_SUPPORT();
    // The SDK's own terms page.
    static std::string VANTOR_TERMS();
    static std::string LUMENY_SUPPORT();
    static std::string LUMENY_TERMS();

    // Per game; empty for an identifier without a row.
    static std::string HelpCenter(const std::string& bundleId);
    static std::string Privacy(const std::string& bundleId);
    static std::string Store(const std::string& bundleId);

    // An application's URL scheme: the identifier with every "." removed ("com.tessary.game" gives
    // "comtessarygame").
    static std::string UrlScheme(std::string_view bundleId);

    // The web sign-in page for the running app: the remote-configuration address "LumenyAppleAuthUrl"
    // with "game" set to the application's URL scheme.
    static std::string VANTOR_WEB_AUTH_URI(const std::string& lumenyAppleAuthUrl);
};

} // namespace Constants

RT_TYPE_NAME(Constants::URLs, "Constants.URLs")
