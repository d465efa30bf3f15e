/*
 * Checks decoding against a published link, then runs variants of a link made here through
 * IsValid. Each variant breaks one rule, so a failure points at the check that let it pass.
 */
#include "sdk/Scripts/Cashout/Lnurl.h"

#include "runtime/Bech32.h"

#include <gtest/gtest.h>

using rt::Bech32;
using VantorSDK::Scripts::Cashout::Lnurl;

namespace {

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
    // Bech32 allows either case but not both, so one capital among lower-case letters is enough to
    // spoil the link.
    mixed[0] = 'L';
    std::string badChecksum = made;
    // P and Q both belong to the bech32 alphabet, so the text stays well formed and only the
    // checksum is wrong.
    badChecksum.back() = badChecksum.back() == 'Q' ? 'P' : 'Q';

    struct Case {
        const char* what;
        std::string text;
        bool valid;
    };
    // The bad addresses go through Encode too and have correct checksums, so it is the address
    // check that must refuse them.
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
