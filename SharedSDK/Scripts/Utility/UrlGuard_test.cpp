/*
 * Pins down which URLs UrlGuard::IsAllowed accepts, first with no schemes named and then with the
 * caller's own list, and how SchemeOf writes the scheme it finds.
 */
#include "SharedSDK/Scripts/Utility/UrlGuard.h"

#include <gtest/gtest.h>

using SharedSDK::Scripts::Utility::UrlGuard;

TEST(UrlGuardTest, WebAddressesPassAndEverythingElseIsRefused) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://vantor.example/terms", true},
        {"http://vantor.example", true},
        {"HTTPS://vantor.example:8443/a?b=c#d", true},
        {"https://[::1]:80/", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"data:text/html,<b>x</b>", false},
        {"vantor.example/terms", false},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"https:vantor.example", false},
        {" https://vantor.example", false},
        {"https://vantor.example/a b", false},
        {"https://vantor.example/\nSet-Cookie", false},
        {"https://vantor.example\\@evil.example", false},
        {"https://good.example@evil.example/", false},
        {"comtessarygame://open", false}, // an app scheme passes only where the caller names it
    };
    // Streaming the URL names the failing row, and EXPECT lets the remaining rows still run.
    for (const auto& c : cases) EXPECT_EQ(UrlGuard::IsAllowed(c.url), c.allowed) << c.url;
}

TEST(UrlGuardTest, TheAppsOwnSchemesPassOnlyWhenNamed) {
    EXPECT_TRUE(UrlGuard::IsAllowed("comtessarygame://open?vantor_action=x", {"comtessarygame"}));
    EXPECT_TRUE(UrlGuard::IsAllowed("MSGCENTER://close", {"msgcenter"}));
    // Naming the scheme is not enough: nothing follows the colon here, so the URL is refused.
    EXPECT_FALSE(UrlGuard::IsAllowed("msgcenter:", {"msgcenter"}));
    EXPECT_FALSE(UrlGuard::IsAllowed("javascript:x", {"msgcenter"}));
    EXPECT_FALSE(UrlGuard::IsAllowed("msgcenter://a b", {"msgcenter"}));
    EXPECT_EQ(UrlGuard::SchemeOf("Comtessarygame://x"), "comtessarygame");
    // A scheme cannot start with a digit, so none is found.
    EXPECT_EQ(UrlGuard::SchemeOf("1abc://x"), "");
}
