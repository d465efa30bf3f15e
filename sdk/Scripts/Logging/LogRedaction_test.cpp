/*
 * Checks link masking and text redaction against tables of inputs and expected outputs. Links go
 * straight to WithoutQueryValues, while the text tables run through ExpectRedacted, which calls
 * Redact with e-mail masking off.
 */
#include "sdk/Scripts/Logging/LogRedaction.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace VantorSDK::Scripts::Logging {
namespace {

TEST(LogRedactionTest, LinksLoseTheirQueryValuesAndFragmentButKeepTheirKeys) {
    struct Case {
        const char* link;
        const char* shown;
    };
    // A pair splits at its first "=", so "a=1=2" loses "1=2" whole. A bare key stays as it is, and
    // an empty value is still shown as masked.
    for (const Case& c : {
             Case{"tessary://promo", "tessary://promo"},
             Case{"tessary://promo?code=AB12", "tessary://promo?code=<redacted>"},
             Case{"https://x.example/p?code=AB12&flag&ref=", "https://x.example/p?code=<redacted>&flag&ref=<redacted>"},
             Case{"https://x.example/p?a=1=2#frag", "https://x.example/p?a=<redacted>"},
             Case{"https://x.example/p#code=AB12", "https://x.example/p"},
             Case{"?", "?"},
             Case{"", ""},
         }) {
        // The cases share one expectation, so the trace tells which input failed.
        SCOPED_TRACE(c.link);
        EXPECT_EQ(LogRedaction::WithoutQueryValues(c.link), c.shown);
    }
}

// Each text as the log shows it, e-mail addresses kept.
struct Shown {
    const char* text;
    const char* shown;
};
void ExpectRedacted(std::initializer_list<Shown> cases) {
    for (const Shown& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LogRedaction::Redact(c.text, false), c.shown);
    }
}

TEST(LogRedactionTest, WithdrawalLinksAreMaskedInAnyCaseAndBehindAScheme) {
    // The wallet scheme and link form one word, but only 22 characters follow the colon. That is
    // below the 32 of a registration token, so the scheme survives. "lnurl2x" differs at the sixth
    // character.
    ExpectRedacted({{"link LNURL1DP68GURN8GHJ7UM9WFMX opened", "link <redacted> opened"},
                    {"kite-wallet:lnurl1dp68gurn8ghj7um9.", "kite-wallet:<redacted>."},
                    {"(LnUrL1abc) and lnurl1xyz", "(<redacted>) and <redacted>"},
                    {"lnurl is a word, lnurl2x too", "lnurl is a word, lnurl2x too"}});
}

TEST(LogRedactionTest, OnlyWordsOfThreeTokenPartsAreRedactedAsTokens) {
    // The final dot is trimmed before the parts are counted; otherwise it would add an empty
    // fourth part. The last three cases fail on four parts, two parts and a first part without
    // "eyJ".
    ExpectRedacted({{"token eyJhbGci.eyJzdWIi.c2lnbmF0dXJl sent", "token <redacted> sent"},
                    {"eyJhbGci.eyJzdWIi.c2lnbmF0dXJl.", "<redacted>."},
                    {"eyJhbGci.eyJzdWIi.c2lnbmF0dXJl.ZXh0cmE", "eyJhbGci.eyJzdWIi.c2lnbmF0dXJl.ZXh0cmE"},
                    {"eyJhbGci.eyJzdWIi", "eyJhbGci.eyJzdWIi"},
                    {"abcdefgh.eyJzdWIi.c2lnbmF0dXJl", "abcdefgh.eyJzdWIi.c2lnbmF0dXJl"}});
}

} // namespace
} // namespace VantorSDK::Scripts::Logging
