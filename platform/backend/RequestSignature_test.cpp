/*
 * Pins down the signing rules with fixed examples: the key order first, then the exact text that
 * is hashed and its hash, then the accept or refuse decision built on both. GoldenRequest supplies
 * the same unsigned request to the hashing and verifying tests, which add or change fields on
 * their own copy.
 */
#include "platform/backend/RequestSignature.h"

#include "runtime/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

using namespace platform::backend;
using nlohmann::ordered_json;

namespace {
constexpr const char* kKey = "DEVKEYABCDEFGHIJKL";
constexpr const char* kUid = "AbCdEfGhIjKlMnOpQrStUvWxYz12";

// The keys stand deliberately out of signature order, and ordered_json keeps them as written, so a
// signer that skipped sorting would miss the expected text.
ordered_json GoldenRequest() {
    return ordered_json::parse(R"({
        "email": "a@b.c",
        "remoteConfig": {"zeta": "1", "Alpha": "2", "beta": null},
        "appVersion": "1.0",
        "appdeviceguid": "g",
        "nested": {"n": 1},
        "count": 3,
        "ratio": 0.5,
        "flag": true,
        "list": [1, 2]
    })");
}
} // namespace

TEST(RequestSignatureTest, KeyOrderComparesLettersWithoutCaseFirst) {
    std::vector<std::string> keys = {"version", "appVersion", "Zeta", "appdeviceguid", "a_b", "a1", "ab",
                                     "instanceId", "advertidtracking", "advertid", "AB", "a"};
    // For example, "appdeviceguid" comes before "appVersion" because d sorts before v once case is
    // ignored, while "ab" and "AB" tie that way and the lower case goes first.
    std::sort(keys.begin(), keys.end(),
              [](const std::string& a, const std::string& b) { return CompareSignatureKeys(a, b) < 0; });
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "a_b", "a1", "ab", "AB", "advertid", "advertidtracking",
                                              "appdeviceguid", "appVersion", "instanceId", "version", "Zeta"}));
    EXPECT_EQ(CompareSignatureKeys("same", "same"), 0);
}

// Each input is written out by hand from the signing rules; the hashes are Base64(SHA-1) of those texts.
TEST(RequestSignatureTest, GoldenVectorsSignedInAndSignedOut) {
    // The last piece, "21", comes from remoteConfig: Alpha gives 2, the null beta nothing, zeta 1.
    // The nested map holds a number, so it gets the fixed map text instead.
    const std::string expectedInput = std::string("g") + "1.0" + "3" + "a@b.c" + "True" +
                                      "System.Collections.Generic.List`1[System.Object]" +
                                      "System.Collections.Generic.Dictionary`2[System.String,System.Object]" +
                                      "0.5" + "21";
    auto request = GoldenRequest();

    EXPECT_EQ(SignatureInput(request, std::string(kUid), kKey), expectedInput + kUid + kKey);
    EXPECT_EQ(ComputeSignature(request, std::string(kUid), kKey), "ljxevrJojDj1eohE/dQcIXiZWE0=");

    EXPECT_EQ(SignatureInput(request, std::nullopt, kKey), expectedInput + kKey);
    EXPECT_EQ(ComputeSignature(request, std::nullopt, kKey), "AVMx+sIIeyVu87DZ/K7pr+88Kdc=");
}

TEST(RequestSignatureTest, VerifyAcceptsOnlyTheUntouchedRequest) {
    auto request = GoldenRequest();
    request["sig"] = ComputeSignature(request, std::string(kUid), kKey);
    EXPECT_TRUE(VerifySignature(request, std::string(kUid), kKey));
    EXPECT_FALSE(VerifySignature(request, std::nullopt, kKey));         // another user
    EXPECT_FALSE(VerifySignature(request, std::string(kUid), "OTHERKEYABCDEFGHIJ"));
    // The copy keeps the signature of the old email, so the recomputed one no longer matches.
    auto tampered = request;
    tampered["email"] = "x@b.c";
    EXPECT_FALSE(VerifySignature(tampered, std::string(kUid), kKey));
    auto unsigned_ = GoldenRequest();
    EXPECT_FALSE(VerifySignature(unsigned_, std::string(kUid), kKey));
}

TEST(RequestSignatureTest, NullValueCannotBeSigned) {
    auto request = ordered_json::parse(R"({"a": "x", "b": null})");
    EXPECT_THROW(SignatureInput(request, std::nullopt, kKey), rt::NullReferenceException);
    // With a signature present, the same null makes verification return false instead of throwing.
    request["sig"] = "anything";
    EXPECT_FALSE(VerifySignature(request, std::nullopt, kKey));
}
