#include "sdk/Scripts/Logging/LogRedaction.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Logging {
namespace {

TEST(LogRedactionTest, LinksLoseTheirQueryValuesAndFragmentButKeepTheirKeys) {
    struct Case {
        const char* link;
        const char* shown;
    };
    for (const Case& c : {
             Case{"tessary://promo", "tessary://promo"},
             Case{"tessary://promo?code=AB12", "tessary://promo?code=<redacted>"},
             Case{"https://x.example/p?code=AB12&flag&ref=", "https://x.example/p?code=<redacted>&flag&ref=<redacted>"},
             Case{"https://x.example/p?a=1=2#frag", "https://x.example/p?a=<redacted>"},
             Case{"https://x.example/p#code=AB12", "https://x.example/p"},
             Case{"?", "?"},
             Case{"", ""},
         }) {
        SCOPED_TRACE(c.link);
        EXPECT_EQ(LogRedaction::WithoutQueryValues(c.link), c.shown);
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Logging
