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

TEST(LogRedactionTest, WithdrawalLinksAreMaskedInAnyCaseAndBehindAScheme) {
    struct Case {
        const char* text;
        const char* shown;
    };
    for (auto c : {Case{"link LNURL1DP68GURN8GHJ7UM9WFMX opened", "link <redacted> opened"},
                   Case{"kite-wallet:lnurl1dp68gurn8ghj7um9.", "kite-wallet:<redacted>."},
                   Case{"(LnUrL1abc) and lnurl1xyz", "(<redacted>) and <redacted>"},
                   Case{"lnurl is a word, lnurl2x too", "lnurl is a word, lnurl2x too"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LogRedaction::Redact(c.text, false), c.shown);
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Logging
