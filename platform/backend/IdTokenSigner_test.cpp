/*
 * Tests the token signer at its limits, with expiry, a foreign key, a swapped payload and texts
 * that are not tokens, and then the Base64Url coding that tokens are built from. The time is
 * passed in as plain seconds, so no clock is involved.
 */
#include "platform/backend/IdTokenSigner.h"

#include "platform/backend/Base64Url.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using Check = IdTokenSigner::Check;

TEST(IdTokenSigner, SignedTokensVerifyUntilTheyExpire) {
    IdTokenSigner signer("backend-side secret key of the tests");
    auto token = signer.Sign(Json{{"sub", "abc"}, {"exp", 1000}});
    auto valid = signer.Verify(token, 999);
    EXPECT_EQ(valid.Status, Check::Valid);
    EXPECT_EQ(valid.Claims["sub"], "abc");
    EXPECT_EQ(signer.Verify(token, 1000).Status, Check::Expired);
    EXPECT_EQ(IdTokenSigner::DecodePayload(token)->dump(), valid.Claims.dump());
}

TEST(IdTokenSigner, ForgedOrBrokenTokensAreRefused) {
    IdTokenSigner signer("key one");
    IdTokenSigner other("key two");
    auto token = signer.Sign(Json{{"sub", "abc"}, {"exp", 1000}});
    // Time 0 lies before "exp", so only the signature can be the reason for the refusal.
    EXPECT_EQ(other.Verify(token, 0).Status, Check::BadSignature);

    // The payload swapped for another one under the old signature.
    auto parts = rt::Split(token, '.');
    auto forged = parts[0] + "." + Base64Url::Encode(Json{{"sub", "evil"}, {"exp", 1000}}.dump()) + "." + parts[2];
    EXPECT_EQ(signer.Verify(forged, 0).Status, Check::BadSignature);

    // In order: an empty text, two parts, a token without its signature, three parts outside the
    // alphabet, and four parts.
    const std::vector<std::string> brokenTokens{"", "a.b", parts[0] + "." + parts[1], "%%.%%.%%",
                                                parts[0] + ".e30." + parts[2] + ".x"};
    for (const auto& broken : brokenTokens)
        EXPECT_EQ(signer.Verify(broken, 0).Status, Check::Malformed) << broken;
    EXPECT_THROW(IdTokenSigner{std::string()}, rt::ArgumentException);
}

TEST(Base64Url, UsesTheUrlSafeAlphabetWithoutPadding) {
    // The 24 bits fall into the groups 62, 63, 62, 63, the two values whose characters differ from
    // standard Base64.
    std::string bytes = "\xFB\xFF\xBF";
    EXPECT_EQ(Base64Url::Encode(bytes), "-_-_");
    EXPECT_EQ(Base64Url::Decode("-_-_"), bytes);
    EXPECT_EQ(Base64Url::Encode("ab"), "YWI");
    EXPECT_EQ(Base64Url::Decode("YWI"), "ab");
    // Padding is accepted on input although Encode does not write it.
    EXPECT_EQ(Base64Url::Decode("YWI="), "ab");
    EXPECT_FALSE(Base64Url::Decode("YWJjZ"));   // a remainder of one cannot be decoded
    EXPECT_FALSE(Base64Url::Decode("YW+/"));    // the standard alphabet is not this one
}

} // namespace
} // namespace platform::backend
