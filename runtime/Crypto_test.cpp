/*
 * Checks the digests and encodings against fixed answers, then the piecewise SHA-256 against the
 * same kind of answer for several splits of one input. Digests are compared as hex text, so those
 * checks depend on ToHex as well. The last test also covers the order of calls: what is refused
 * before Final, after it, and after a move.
 */
#include "runtime/Crypto.h"
#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace rt;

TEST(CryptoTest, KnownDigests) {
    EXPECT_EQ(ToHex(Sha1("abc"), false), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(ToHex(Sha256("abc")), "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD");
    EXPECT_EQ(ToHex(HmacSha256("key", "The quick brown fox jumps over the lazy dog"), false),
              "f7bc83f430538424b13298e6aa6fb143ef4d59a14946175997479dbc2d1a3cd8");
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    // Twenty bytes are six groups of three and two over, hence the single '='.
    EXPECT_EQ(Base64Encode(Sha1("abc")), "qZk+NkcGgWq6PiVxeFDCbJzQ2J0=");
}

TEST(CryptoTest, Base64RoundTripsAndRejectsBadText) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    // Lengths 0 to 3 cover every padding case. The bytes 0xFB 0xFF split into 62, 63 and 60, which
    // reaches both characters that differ between the alphabets and also tests bytes above 0x7F.
    const Case cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"\xfb\xff", "+/8="}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(Base64Decode(c.encoded), std::string(c.plain));
    }
    EXPECT_EQ(Base64UrlEncode("\xfb\xff"), "-_8");
    EXPECT_EQ(Base64Decode("-_8"), std::string("\xfb\xff"));
    EXPECT_EQ(Base64Decode("Zm9vY"), std::nullopt); // a length of 4n+1 cannot be decoded
    // Four characters pass the length check, so it is the '$' that is refused.
    EXPECT_EQ(Base64Decode("Zm$v"), std::nullopt);
    EXPECT_TRUE(FixedTimeEquals("same", "same"));
    EXPECT_FALSE(FixedTimeEquals("same", "sane"));
}

TEST(CryptoTest, PieceByPieceDigestMatchesTheWholeAndRefusesMisuse) {
    // The two-block vector: any split of the input gives the same digest.
    const std::string input = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    const std::string expected = "248D6A61D20638B8E5C026930C3E6039A33CE45964FF2167F6ECEDD419DB06C1";
    // The splits 0 and 56, the full length, make one piece empty; 55 leaves a single byte for the
    // second.
    for (size_t split : {size_t(0), size_t(1), size_t(55), input.size()}) {
        Sha256Computation computation;
        computation.Update(std::string_view(input).substr(0, split));
        computation.Update(std::string_view(input).substr(split));
        EXPECT_EQ(ToHex(computation.Final()), expected) << "split at " << split;
        EXPECT_TRUE(computation.IsFinal());
        EXPECT_EQ(ToHex(computation.Hash()), expected);
        EXPECT_THROW(computation.Update("more"), InvalidOperationException);
        EXPECT_THROW(computation.Final(), InvalidOperationException);
    }
    Sha256Computation empty;
    EXPECT_THROW(empty.Hash(), InvalidOperationException);
    // The refused Hash call has not disturbed the state, and Final without any Update gives the
    // digest of empty input.
    EXPECT_EQ(ToHex(empty.Final()), "E3B0C44298FC1C149AFBF4C8996FB92427AE41E4649B934CA495991B7852B855");

    Sha256Computation moved;
    moved.Update("abc");
    Sha256Computation taken(std::move(moved));
    EXPECT_THROW(moved.Update("x"), InvalidOperationException);
    // The "abc" fed in before the move travels with the context.
    EXPECT_EQ(ToHex(taken.Final()), ToHex(Sha256("abc")));
}
