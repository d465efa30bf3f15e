#include "sdk/Scripts/Cashout/Lnurl.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Cashout::Bech32;
using VantorSDK::Scripts::Cashout::Lnurl;

namespace {

// The published bech32 vectors: valid ones decode, invalid ones do not (the 90-character limit aside).
TEST(Bech32Test, ThePublishedVectorsDecodeOrAreRefused) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"A12UEL5L", true},
        {"a12uel5l", true},
        {"an83characterlonghumanreadablepartthatcontainsthenumber1andtheexcludedcharactersbio1tt5tgs", true},
        {"abcdef1qpzry9x8gf2tvdw0s3jn54khce6mua7lmqqqxw", true},
        {"11" + std::string(82, 'q') + "c8247j", true}, // 90 characters
        {"split1checkupstagehandshakeupstreamerranterredcaperred2y9e3w", true},
        {"?1ezyfcl", true},
        {std::string("\x20") + "1nwldj5", false}, // a space in the prefix
        {std::string("\x7f") + "1axkwrx", false}, // a control character
        {std::string("\x80") + "1eym55h", false}, // outside ASCII
        {"pzry9x0s0muk", false},                  // no separator
        {"1pzry9x0s0muk", false},                 // empty prefix
        {"x1b4n0q5v", false},                     // a character outside the alphabet
        {"li1dgmt3", false},                      // checksum too short
        {"de1lg7wt\xff", false},                  // outside ASCII in the checksum
        {"A1G7SGD8", false},                      // checksum made with the upper-case prefix
        {"10a06t8", false},                       // empty prefix
        {"1qzzfhee", false},                      // empty prefix
        {"A12uEL5L", false},                      // mixed case
        {"a12uel5m", false},                      // a changed checksum character
    };
    for (const auto& c : cases) EXPECT_EQ(Bech32::Decode(c.text).has_value(), c.valid) << c.text;
    EXPECT_FALSE(Bech32::Decode("a12uel5l", 7)) << "a limit, when asked for, holds";
}

TEST(LnurlTest, OnlyOneCaseBech32OfAnHttpsAddressUnderTheLnurlPrefixPasses) {
    // The published example link and the address it encodes.
    const std::string published =
        "LNURL1DP68GURN8GHJ7UM9WFMXJCM99E3K7MF0V9CXJ0M385EKVCENXC6R2C35XVUKXEFCV5MKVV34X5EKZD3EV56NYD3HXQURZEPEXEJX"
        "XEPNXSCRVWFNV9NXZCN9XQ6XYEFHVGCXXCMYXYMNSERXFQ5FNS";
    EXPECT_EQ(Lnurl::Decode(published),
              "https://service.com/api?q=3fc3645b439ce8e7f2553a69e5267081d96dcd340693afabe04be7b0ccd178df");

    const std::string made = Lnurl::Encode("https://127.0.0.1:8443/lnurlw/0123456789abcdef");
    std::string lower;
    for (char c : made) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string mixed = lower;
    mixed[0] = 'L';
    std::string badChecksum = made;
    badChecksum.back() = badChecksum.back() == 'Q' ? 'P' : 'Q';

    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"a made link", made, true},
        {"in lower case", lower, true},
        {"mixed case", mixed, false},
        {"a bad checksum", badChecksum, false},
        {"an http address", Lnurl::Encode("http://127.0.0.1/lnurlw/1"), false},
        {"no address at all", Lnurl::Encode("lightning-money"), false},
        {"a javascript address", Lnurl::Encode("javascript:alert(1)"), false},
        {"another prefix", Bech32::Encode("lnurm", *Bech32::ConvertBits({'h', 't'}, 8, 5, true)), false},
        {"a space inside", made.substr(0, 20) + " " + made.substr(20), false},
        {"a leading space", " " + made, false},
        {"a control character", made + "\n", false},
        {"too short", "LNURL1", false},
        {"empty", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Lnurl::IsValid(c.text), c.valid) << c.what;
}

} // namespace
