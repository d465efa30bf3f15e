/*
 * Exercises the uid rules, token decoding, anomaly log, provider lookup and token lifetime. The
 * first tests call the static functions directly with handmade tokens, and the decoding test also
 * boots an engine fixture because rejected claims are logged. The last two run against the
 * scripted backend, where a user is created and signed in before the functions under test see it.
 * Log lines, analytics events and the wall clock are shared with the fixture's own start-up and
 * sign-in, so the tests clear or set them just before the call they measure.
 */
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"

#include "engine/testing/EngineFixture.h"
#include "runtime/Crypto.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"

#include <gtest/gtest.h>

using VantorSDK::Scripts::Extensions::FirebaseUserExtensions;
using VantorSDK::Scripts::FirebaseScripts::FirebaseManager;
using engine::LogType;
using Json = nlohmann::ordered_json;

namespace {

// Wraps any payload text, valid JSON or not, in a three-segment token. The header and signature
// can stay fixed because GetJwtPayload decodes only the middle segment.
std::string Token(const std::string& payloadText) {
    return "eyJhbGciOiJSUzI1NiJ9." + rt::Base64UrlEncode(payloadText) + ".c2ln";
}

// Each row gives the expected result and all four flags, which shows that length alone never makes
// an id invalid: the second row has 27 characters, sets badLength and still passes.
TEST(FirebaseUserExtensionsTest, UidValidityAndItsDetailFlags) {
    struct Case {
        std::string uid;
        bool valid, isNull, badLength, badChars, isNumeric;
    };
    // The row ending in a line break after 27 good characters is 28 long, so only badChars is set.
    // "12345" with a line break is bad in length and characters but not numeric, because the
    // digits pattern must match the break too.
    const std::vector<Case> cases = {
        {"AbCdEfGhIjKlMnOpQrStUvWxYz12", true, false, false, false, false},
        {"AbCdEfGhIjKlMnOpQrStUvWxYz1", true, false, true, false, false},
        {"AbCdEfGhIjKlMnOpQrStUvWx_z12", false, false, false, true, false},
        {"1234567890123456789012345678", false, false, false, false, true},
        {"", false, true, false, false, false},
        // The whole text must match: a trailing line break is not part of a valid id.
        {"AbCdEfGhIjKlMnOpQrStUvWxYz1\n", false, false, false, true, false},
        {"12345\n", false, false, true, true, false},
    };
    for (const auto& c : cases) {
        // All start as true, so a flag that IsValid forgot to write would show up as a mismatch.
        bool isNull = true, badLength = true, badChars = true, isNumeric = true;
        EXPECT_EQ(FirebaseUserExtensions::IsValid(c.uid, isNull, badLength, badChars, isNumeric), c.valid) << c.uid;
        EXPECT_EQ(isNull, c.isNull) << c.uid;
        EXPECT_EQ(badLength, c.badLength) << c.uid;
        EXPECT_EQ(badChars, c.badChars) << c.uid;
        EXPECT_EQ(isNumeric, c.isNumeric) << c.uid;
        EXPECT_EQ(FirebaseUserExtensions::IsValidUserId(c.uid), c.valid);
    }
    EXPECT_FALSE(FirebaseUserExtensions::HasValidUid(nullptr));
}

TEST(FirebaseUserExtensionsTest, JwtPayloadDecodingAndItsFailures) {
    // "?>?" encodes to "Pz4_" in the URL-safe alphabet.
    auto payload = FirebaseUserExtensions::GetJwtPayload(Token(R"({"k":"?>?"})"));
    EXPECT_EQ(payload["k"], "?>?");
    // Proves the sample really contains a character that differs from standard base64; without
    // one, the check above would pass even if the URL-safe alphabet weren't supported. The six
    // bytes before "?>?" fill two whole groups, so those three characters encode on their own.
    EXPECT_NE(rt::Base64UrlEncode(R"({"k":"?>?"})").find_first_of("-_"), std::string::npos);
    try {
        FirebaseUserExtensions::GetJwtPayload("a.b");
        FAIL();
    } catch (const rt::ArgumentException& e) {
        EXPECT_EQ(e.Message(), "JWT must consist of header, payload, and signature");
    }
    EXPECT_THROW(FirebaseUserExtensions::GetJwtPayload(""), rt::ArgumentNullException);
    EXPECT_THROW(FirebaseUserExtensions::GetJwtPayload("h.abcde.s"), rt::FormatException); // length 5: remainder 1
    try {
        // Very deep nesting has to end in an ordinary FormatException from the reader's depth
        // limit.
        FirebaseUserExtensions::GetJwtPayload(Token(std::string(100000, '[')));
        FAIL();
    } catch (const rt::FormatException& e) {
        // rfind with position 0 tests for a prefix, leaving the rest of the reader's message free
        // to change.
        EXPECT_EQ(e.Message().rfind("The JWT payload is not valid JSON: nested deeper than 64 levels", 0), 0u);
    }
}

TEST(FirebaseUserExtensionsTest, DecodedUidPrefersUserIdThenSubject) {
    engine::testing::EngineFixture fx;
    fx.Boot();
    const std::string good = "AbCdEfGhIjKlMnOpQrStUvWxYz12";
    struct Case {
        Json payload;
        bool found;
        std::optional<std::string> uid;
    };
    // In the first row "other" is a valid uid as well, so the row shows precedence and not mere
    // validity. In the second "123" is numeric and the subject takes over. In the third the only
    // claim is numeric, so nothing is found.
    const std::vector<Case> cases = {
        {Json{{"user_id", good}, {"sub", "other"}}, true, good},
        {Json{{"user_id", "123"}, {"sub", good}}, true, good},
        {Json{{"sub", "1234"}}, false, std::nullopt},
    };
    for (const auto& c : cases) {
        // Starts with a leftover value to show that a failed decode clears it.
        std::optional<std::string> uid = "stale";
        EXPECT_EQ(FirebaseUserExtensions::DecodeUserIdFromJwt(Token(c.payload.dump()), uid), c.found) << c.payload.dump();
        EXPECT_EQ(uid, c.uid);
    }
}

class FirebaseUserExtensionsBackendTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // Signs in through a custom token, which lets a test choose the uid itself, malformed ones
    // included. The user must exist in the backend before the token is made for it.
    std::shared_ptr<platform::backend::FirebaseUser> SignInAs(FirebaseManager* manager, const std::string& uid,
                                                              const std::string& email) {
        backend->Users().CreateUser({uid, email, "", "", {}});
        auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid));
        EXPECT_TRUE(Settle(signIn));
        return signIn.GetResult();
    }
};

TEST_F(FirebaseUserExtensionsBackendTest, AnomalyLogNamesEachFlawInOrderAndMasksAddresses) {
    auto* manager = BootReady();
    auto numeric = SignInAs(manager, "12345678901234567890", "n@example.com");
    // Sign-in may log lines of its own; they are dropped so that the exact count below covers
    // LogAnomalies alone.
    fx.ClearLines();
    FirebaseUserExtensions::LogAnomalies(numeric, "UDM:AuthStateChanged");
    std::vector<std::string> warnings;
    for (const auto& line : fx.Messages(LogType::Warning)) warnings.push_back(line);
    // Twenty digits have two flaws, wrong length and numeric, so with the leading line there are
    // three warnings. Digits aren't an address, so masking leaves the uid readable.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("UDM:AuthStateChanged: user appears to have an incorrect uid!"), std::string::npos);
    EXPECT_NE(warnings[1].find("uid '12345678901234567890' has unexpected length"), std::string::npos);
    EXPECT_NE(warnings[2].find("uid '12345678901234567890' is numeric"), std::string::npos);

    // An e-mail address as the uid: masked in every line, also those sent to analytics.
    manager->GetAuth()->SignOut();
    auto mailUid = SignInAs(manager, "jane.doe@example.com", "jane.doe@example.com");
    // Drops events recorded during boot and sign-in, so the loop below judges only what
    // LogAnomalies sends.
    platform::backend::FirebaseAnalytics::ResetForTesting();
    fx.ClearLines();
    FirebaseUserExtensions::LogAnomalies(mailUid, "src");
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "has unexpected characters"));
    // Covers every log type, because a uid equal to a provider's e-mail is reported as an error
    // and not as a warning.
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("jane.doe@example.com"), std::string::npos) << line;
    bool sawMasked = false;
    for (const auto& event : platform::backend::FirebaseAnalytics::Events())
        for (const auto& p : event.Parameters)
            if (auto* text = std::get_if<std::string>(&p.Value)) {
                EXPECT_EQ(text->find("jane.doe@example.com"), std::string::npos);
                sawMasked = sawMasked || text->find("j***@example.com") != std::string::npos;
            }
    // Without this the loop would also pass if no event had been sent at all.
    EXPECT_TRUE(sawMasked);
}

TEST_F(FirebaseUserExtensionsBackendTest, ProvidersAndTokenLifetime) {
    auto* manager = BootReady();
    // Nobody is signed in yet, so the task has failed by the time it is returned and needs no
    // Settle.
    auto signedOut = FirebaseUserExtensions::FetchProvidersAsync(nullptr);
    ASSERT_TRUE(signedOut.IsFaulted());
    EXPECT_THROW(signedOut.GetResult(), rt::InvalidOperationException);

    auto user = SignIn(manager, "p@example.com");
    auto providers = FirebaseUserExtensions::FetchProvidersAsync(user);
    ASSERT_TRUE(Settle(providers));
    // The arguments are password, google, facebook, apple: this account has a password and nothing
    // else.
    EXPECT_EQ(providers.GetResult(), VantorSDK::Scripts::Data::Model::ProviderInfo(true, false, false, false));

    // Sets the engine's clock to real time, so the remaining time is measured from a known now.
    engine::WallClock::SetUtcNow(std::chrono::system_clock::now());
    auto left = FirebaseUserExtensions::GetRemainingIdTokenTime(user);
    ASSERT_TRUE(Settle(left));
    // Id tokens last an hour; the ten-minute margin keeps the check independent of how long the
    // test takes.
    EXPECT_GT(left.GetResult(), std::chrono::minutes(50));
    // Two hours ahead lies beyond the hour, so the difference is negative and must come back as
    // exactly zero.
    engine::WallClock::SetUtcNow(std::chrono::system_clock::now() + std::chrono::hours(2));
    auto expired = FirebaseUserExtensions::GetRemainingIdTokenTime(user);
    ASSERT_TRUE(Settle(expired));
    EXPECT_EQ(expired.GetResult(), std::chrono::milliseconds(0));
}

} // namespace
