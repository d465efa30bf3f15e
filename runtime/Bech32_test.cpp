#include "runtime/Bech32.h"

#include <gtest/gtest.h>

using rt::Bech32;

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

} // namespace
