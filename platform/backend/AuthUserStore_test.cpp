/*
 * Checks which sign-ins, token uses and account changes the account store accepts, and which error
 * code each refusal carries. A World ties the parts together: its minter signs provider tokens,
 * its store checks them against that minter's public key, and both read the same settable clock,
 * so moving now ages tokens without waiting. Two tests walk tables of refusals and build a new
 * World for each case, because a case may move the clock or change accounts. The other tests
 * follow accepted paths on the fixture's own World, where a later step often needs the token or
 * account state that an earlier one left.
 */
#include "platform/backend/AuthUserStore.h"

#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FacebookAuthProvider.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/backend/Base64Url.h"
#include "platform/backend/OAuthProvider.h"

#include "platform/signin/ProviderTokenMinter.h"
#include "runtime/Crypto.h"
#include "runtime/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>

namespace platform::backend {
namespace {

using Json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// Three accounts: e-mail/password, Google only, Facebook only; the sign-in stand-ins' minter with its
// key in a folder of the world's own.
struct World {
    // The store assigns the uids, since each record is passed with an empty one; they are kept
    // because later checks compare against them. Pat is given a password and no provider list,
    // while Gina and Fay get one provider entry and an empty password.
    World() : minter(keyFolder, MinterOptions()), store(IdTokenSigner("store key"), Options()) {
        passwordUid = store.CreateUser({"", "pat@example.com", "Secret#123", "Pat", {}});
        googleUid = store.CreateUser({"", "gina@example.com", "", "Gina", {{"google.com", "g-1", "gina@example.com", "Gina"}}});
        facebookUid = store.CreateUser({"", "fay@example.com", "", "Fay", {{"facebook.com", "f-1", "fay@example.com", "Fay"}}});
    }

    // The members are still alive while this body runs, so the folder goes before the minter that
    // was given it.
    ~World() { std::filesystem::remove_all(keyFolder); }

    // Both callbacks capture this and are evaluated when the store calls them, so a test that
    // changes now changes the store's time at once. A World must therefore stay where it was
    // built: a copy's store would still read the clock and the key of the original.
    AuthUserStore::Options Options() {
        AuthUserStore::Options options;
        options.Now = [this] { return now; };
        options.ProviderPublicKey = [this] { return minter.PublicKeyPem(); };
        return options;
    }
    // Shares the clock with the store, so a token minted now is also current for the store. Cases
    // that need a differing minter start from these options and change one field.
    signin::ProviderTokenMinter::Options MinterOptions() {
        signin::ProviderTokenMinter::Options options;
        options.Now = [this] { return now; };
        return options;
    }

    // The result carries a token signed by this World's minter, so a store of another World, which
    // asks its own minter for the key, is not its counterpart.
    Credential Google(const std::string& sub, const std::string& email) {
        return GoogleAuthProvider::GetCredential(minter.Mint("google.com", sub, email, "G"), "");
    }
    Credential Facebook(const std::string& sub, const std::string& email) {
        return FacebookAuthProvider::GetCredential(minter.Mint("facebook.com", sub, email, "F"));
    }
    // Static, so that the case lambdas, which capture nothing, can call it without a World.
    static Credential Password(const std::string& email, const std::string& password) {
        return EmailAuthProvider::GetCredential(email, password);
    }
    // Signs in anew on each call, so the token's age counts from the current now. Cases about age
    // must call this first and move the clock afterwards.
    std::string TokenOf(const std::string& email, const std::string& password) {
        return store.SignInWithCredential(Password(email, password)).IdToken;
    }

    // Declared first because members are built in this order: the minter's constructor takes
    // keyFolder, and the store is built after the minter whose key it asks for.
    std::chrono::system_clock::time_point now = std::chrono::system_clock::time_point(1'700'000'000s);
    // The random number keeps Worlds apart, as a table test has the fixture's World and a case's
    // World alive at the same time, and each deletes its folder at the end.
    std::filesystem::path keyFolder =
        std::filesystem::temp_directory_path() / ("provider-key-" + std::to_string(std::random_device{}()));
    signin::ProviderTokenMinter minter;
    AuthUserStore store;
    std::string passwordUid, googleUid, facebookUid;
};

// Inheriting World lets the test bodies use store, minter and now directly. GoogleTest builds a
// new fixture object for each test, so no account state passes from one test to the next.
class AuthUserStoreTest : public ::testing::Test, public World {};

// One refused operation: attempt runs against the World it is handed, what names the case in
// failure output, and code is the error the attempt must end with.
struct Refusal {
    const char* what;
    std::function<void(World&)> attempt;
    AuthError code;
};

// Each attempt must work through its parameter t and not through the fixture, since the loop below
// hands it a World of its own. Steps that only prepare a case run inside the same attempt as the
// step that is to be refused.
TEST_F(AuthUserStoreTest, RefusalsCarryTheServiceErrorCodes) {
    const Refusal cases[] = {
        {"sign-up with a taken e-mail", [](auto& t) { t.store.SignUp("PAT@example.com", "Other#123"); }, AuthError::EmailAlreadyInUse},
        {"sign-up with an e-mail owned by another provider", [](auto& t) { t.store.SignUp("gina@example.com", "Other#123"); }, AuthError::EmailAlreadyInUse},
        {"sign-up with a malformed e-mail", [](auto& t) { t.store.SignUp("not-an-address", "Other#123"); }, AuthError::InvalidEmail},
        {"sign-up without a password", [](auto& t) { t.store.SignUp("new@example.com", ""); }, AuthError::MissingPassword},
        {"sign-up with a short password", [](auto& t) { t.store.SignUp("new@example.com", "abc"); }, AuthError::WeakPassword},
        {"sign-in with a wrong password", [](auto& t) { t.store.SignInWithCredential(Password("pat@example.com", "wrong")); }, AuthError::WrongPassword},
        {"sign-in with an unknown e-mail", [](auto& t) { t.store.SignInWithCredential(Password("nobody@example.com", "x")); }, AuthError::UserNotFound},
        {"password sign-in on a provider-only e-mail", [](auto& t) { t.store.SignInWithCredential(Password("fay@example.com", "guess")); }, AuthError::WrongPassword},
        {"sign-in without a password", [](auto& t) { t.store.SignInWithCredential(Password("pat@example.com", "")); }, AuthError::MissingPassword},
        {"Facebook sign-in on an e-mail owned by the password account", [](auto& t) { t.store.SignInWithCredential(t.Facebook("f-2", "pat@example.com")); }, AuthError::AccountExistsWithDifferentCredentials},
        {"a provider token that is not one", [](auto& t) { t.store.SignInWithCredential(GoogleAuthProvider::GetCredential("opaque", "")); }, AuthError::InvalidCredential},
        {"an empty credential", [](auto& t) { t.store.SignInWithCredential(Credential()); }, AuthError::InvalidCredential},
        {"Apple with the wrong raw nonce", [](auto& t) {
             // The token is minted for one raw nonce and presented with another. The sign-in with
             // matching nonces is shown in the test where Apple creates an account.
             t.store.SignInWithCredential(OAuthProvider::GetCredential("apple.com", t.minter.Mint("apple.com", "a-1", "", "", "right nonce"), "wrong nonce", ""));
         }, AuthError::InvalidCredential},
        {"a forged custom token", [](auto& t) { t.store.SignInWithCustomToken(IdTokenSigner("other key").Sign(Json{{"aud", "tessary-dev/custom"}, {"uid", "x"}, {"exp", 2'000'000'000}})); }, AuthError::InvalidCustomToken},
        {"a custom token of another project", [](auto& t) { t.store.SignInWithCustomToken(t.store.CreateCustomToken("x", "other-project")); }, AuthError::CustomTokenMismatch},
        {"an id token used as a custom token", [](auto& t) { t.store.SignInWithCustomToken(t.TokenOf("pat@example.com", "Secret#123")); }, AuthError::InvalidCustomToken},
        {"linking a provider the account has", [](auto& t) { t.store.Link(t.TokenOf("pat@example.com", "Secret#123"), Password("pat@example.com", "Again#123")); }, AuthError::ProviderAlreadyLinked},
        {"linking a credential of another account", [](auto& t) { t.store.Link(t.TokenOf("pat@example.com", "Secret#123"), t.Facebook("f-1", "fay@example.com")); }, AuthError::CredentialAlreadyInUse},
        {"unlinking a provider the account lacks", [](auto& t) { t.store.Unlink(t.TokenOf("pat@example.com", "Secret#123"), "apple.com"); }, AuthError::NoSuchProvider},
        {"re-authenticating as somebody else", [](auto& t) { t.store.Reauthenticate(t.googleUid, Password("pat@example.com", "Secret#123")); }, AuthError::UserMismatch},
        {"changing to a taken e-mail", [](auto& t) { t.store.UpdateEmail(t.TokenOf("pat@example.com", "Secret#123"), "fay@example.com"); }, AuthError::EmailAlreadyInUse},
        {"changing the e-mail long after signing in", [](auto& t) {
             auto token = t.TokenOf("pat@example.com", "Secret#123");
             // Ten minutes is 600 seconds of the token's 3600, so the token itself is still valid
             // and the refusal is about the age of the sign-in, not about expiry.
             t.now += 10min;
             t.store.UpdateEmail(token, "pat2@example.com");
         }, AuthError::RequiresRecentLogin},
        {"a password reset for an unknown e-mail", [](auto& t) { t.store.SendPasswordResetEmail("nobody@example.com"); }, AuthError::UserNotFound},
        {"a provider lookup of a malformed e-mail", [](auto& t) { t.store.FetchProviders("a@@b"); }, AuthError::InvalidEmail},
        {"an expired id token", [](auto& t) {
             auto token = t.TokenOf("pat@example.com", "Secret#123");
             // Two hours is 7200 seconds, past the 3600 for which an id token is issued.
             t.now += 2h;
             t.store.Lookup(token);
         }, AuthError::UserTokenExpired},
        {"a tampered id token", [](auto& t) { t.store.Lookup(t.TokenOf("pat@example.com", "Secret#123") + "x"); }, AuthError::InvalidUserToken},
        // A token that held once is held to its expiry, its account's revocations and its exact text on
        // every later use.
        {"an id token that held an hour ago", [](auto& t) {
             auto token = t.TokenOf("pat@example.com", "Secret#123");
             // This first lookup makes the token one the store has already accepted, so the second
             // lookup shows that earlier acceptance does not outlive the expiry.
             t.store.Lookup(token);
             t.now += 2h;
             t.store.Lookup(token);
         }, AuthError::UserTokenExpired},
        {"an id token that held before its account was revoked", [](auto& t) {
             auto token = t.TokenOf("pat@example.com", "Secret#123");
             t.store.Lookup(token);
             t.store.RevokeRefreshTokens(t.passwordUid);
             // Moves the clock past the moment of revocation while leaving the token far from its
             // own expiry: 5 seconds of 3600.
             t.now += 5s;
             t.store.Lookup(token);
         }, AuthError::UserTokenExpired},
        {"a tampered copy of an id token that held", [](auto& t) {
             auto token = t.TokenOf("pat@example.com", "Secret#123");
             t.store.Lookup(token);
             // The first dot ends the header, so an offset of 5 lands on the fifth character of
             // the payload. The reference edits the token in place.
             auto& claim = token[token.find('.') + 5];
             // Picks a letter that differs from the present one in either case, so the text is
             // sure to change while its length stays the same.
             claim = claim == 'A' ? 'B' : 'A';
             t.store.Lookup(token);
         }, AuthError::InvalidUserToken},
        {"a refresh after revocation", [](auto& t) {
             auto account = t.store.SignInWithCredential(Password("pat@example.com", "Secret#123"));
             t.store.RevokeRefreshTokens(t.passwordUid);
             // As with the id token above, the clock moves on so that the refresh clearly comes
             // after the revocation.
             t.now += 5s;
             t.store.RefreshIdToken(account.RefreshToken);
         }, AuthError::UserTokenExpired},
        {"a disabled account", [](auto& t) {
             t.store.SetDisabled(t.passwordUid, true);
             t.store.SignInWithCredential(Password("pat@example.com", "Secret#123"));
         }, AuthError::UserDisabled},
    };
    // A failed case is recorded and the loop goes on, so one run reports all wrong codes. An
    // exception of another type is not caught here and ends the test as a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh;
        try {
            c.attempt(fresh);
            ADD_FAILURE() << "accepted";
        } catch (const FirebaseException& e) {
            // ErrorCode is a plain number, so the expected enum value is cast for the comparison,
            // and the received one is turned back into a name for the message.
            EXPECT_EQ(e.ErrorCode(), static_cast<int>(c.code)) << rt::EnumToString(static_cast<AuthError>(e.ErrorCode()));
        }
    }
}

// The clock stands still here, so the expiry can be checked exactly: 1,700,000,000 + 3600 =
// 1,700,003,600.
TEST_F(AuthUserStoreTest, IdTokensNameTheAccountAndVerifyOnTheBackendSide) {
    auto account = store.SignInWithCredential(Password("pat@example.com", "Secret#123"));
    EXPECT_EQ(account.Uid, passwordUid);
    EXPECT_EQ(account.Uid.size(), 28u);
    auto claims = IdTokenSigner::DecodePayload(account.IdToken).value();
    EXPECT_EQ(claims["user_id"], passwordUid);
    EXPECT_EQ(claims["sub"], passwordUid);
    EXPECT_EQ(claims["exp"].get<long long>(), 1'700'000'000 + 3600);
    EXPECT_EQ(store.VerifyIdToken(account.IdToken), passwordUid);
    // The second store has the same clock and options but another signing key, so expiry cannot be
    // what makes it turn the token down.
    EXPECT_FALSE(AuthUserStore(IdTokenSigner("another backend"), Options()).VerifyIdToken(account.IdToken));

    // Extra claims change what the token says, not whose it is.
    store.SetExtraClaims(passwordUid, Json{{"user_id", "SomethingElse"}});
    // The earlier id token was issued before the extra claims were set; a refresh is needed to get
    // one that carries them. Verification still yields the real uid, so it cannot be relying on
    // user_id.
    auto refreshed = store.RefreshIdToken(account.RefreshToken);
    EXPECT_EQ(IdTokenSigner::DecodePayload(refreshed.IdToken).value()["user_id"], "SomethingElse");
    EXPECT_EQ(store.VerifyIdToken(refreshed.IdToken), passwordUid);
    // A refresh token is spent by its use.
    EXPECT_THROW(store.RefreshIdToken(account.RefreshToken), FirebaseException);
}

// Google tokens are trusted with their e-mail address, so each of these would otherwise sign in as the
// password account of pat@example.com.
TEST_F(AuthUserStoreTest, ProviderTokensThatAreNotVerifiedSignNobodyIn) {
    // These claims are made to look acceptable: the expiry is 3600 seconds after the starting
    // clock and the address is Pat's. No account holds the subject g-evil, so only the address
    // could lead to Pat's account.
    const Json claims = {{"iss", AuthUserStore::ProviderIssuer("google.com")}, {"aud", "tessary-dev"},
                         {"sub", "g-evil"}, {"email", "pat@example.com"}, {"exp", 1'700'003'600}};
    struct Case {
        const char* what;
        std::function<std::string(World&)> token;
    };
    const Case cases[] = {
        {"self-made, unsigned",
         [&](World&) {
             // Follows the token layout of header, payload and signature joined by dots, but the
             // header declares no algorithm and the third part is just text.
             return Base64Url::Encode(R"({"alg":"none","typ":"JWT"})") + "." + Base64Url::Encode(claims.dump()) + "." +
                    Base64Url::Encode("unsigned");
         }},
        {"signed with another key", [&](World&) { return IdTokenSigner("attacker key").Sign(claims); }},
        {"signed by another minter's key",
         [&](World&) { return signin::ProviderTokenMinter().Mint("google.com", "g-evil", "pat@example.com", ""); }},
        {"HS256 keyed with the public key's text",
         [&](World& t) {
             Json header = {{"alg", "HS256"}, {"typ", "JWT"}};
             std::string input = Base64Url::Encode(header.dump()) + "." + Base64Url::Encode(claims.dump());
             // The public key is no secret, so anybody can compute this HMAC. A verifier that let
             // the token's header choose the algorithm would compute the same value and accept it.
             return input + "." + Base64Url::Encode(rt::BytesToString(rt::HmacSha256(t.minter.PublicKeyPem(), input)));
         }},
        {"a Facebook token shown as Google's",
         [](World& t) { return t.minter.Mint("facebook.com", "g-evil", "pat@example.com", ""); }},
        {"for another project",
         [](World& t) {
             auto options = t.MinterOptions();
             // Only the project differs from the options of this World's own minter, and the key
             // folder is the same, so the case turns on whom the token is meant for.
             options.ProjectId = "other-project";
             return signin::ProviderTokenMinter(t.keyFolder, options).Mint("google.com", "g-evil", "pat@example.com", "");
         }},
        {"expired",
         [](World& t) {
             auto token = t.minter.Mint("google.com", "g-evil", "pat@example.com", "");
             // The token is minted before the clock moves; minted afterwards, it would be current
             // again.
             t.now += 2h;
             return token;
         }},
        {"an id token of the identity service", [](World& t) { return t.TokenOf("pat@example.com", "Secret#123"); }},
        {"claims swapped under a valid signature",
         [&](World& t) {
             auto parts = rt::Split(t.minter.Mint("google.com", "g-1", "", ""), '.');
             // Keeps the header and signature of a properly minted token for g-1 and replaces the
             // payload between them. The signature covers the payload as well, so it no longer
             // fits.
             return parts[0] + "." + Base64Url::Encode(claims.dump()) + "." + parts[2];
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The token must be made in the same World that then receives it, because a case may use
        // that World's key or move its clock.
        World fresh;
        auto token = c.token(fresh);
        try {
            fresh.store.SignInWithCredential(GoogleAuthProvider::GetCredential(token, ""));
            ADD_FAILURE() << "signed in";
        } catch (const FirebaseException& e) {
            EXPECT_EQ(e.ErrorCode(), static_cast<int>(AuthError::InvalidCredential));
        }
        // Pat starts with one provider entry, the password. A count of 2 would mean that Google
        // had been joined to the account despite the refusal.
        EXPECT_EQ(fresh.store.FindUser(fresh.passwordUid)->Providers.size(), 1u);
        EXPECT_FALSE(fresh.store.FindUserByEmail("pat@example.com")->Providers.empty());
    }
    // The same claims, minted by the sign-in stand-ins: the trusted address joins the account.
    World trusted;
    auto joined = trusted.store.SignInWithCredential(
        GoogleAuthProvider::GetCredential(trusted.minter.Mint("google.com", "g-evil", "pat@example.com", ""), ""));
    EXPECT_EQ(joined.Uid, trusted.passwordUid);
}

// The fixture's clock is not moved, so what decides each outcome here is the provider, its subject
// and the address.
TEST_F(AuthUserStoreTest, GoogleJoinsTheAccountOfItsAddressAndOthersCreateNewOnes) {
    // Subject g-2 is unknown, so the account is found by address, and the differing upper and
    // lower case shows that the match ignores case.
    auto joined = store.SignInWithCredential(Google("g-2", "Pat@Example.com"));
    EXPECT_EQ(joined.Uid, passwordUid);
    EXPECT_FALSE(joined.IsNewUser);
    EXPECT_EQ(store.FetchProviders("pat@example.com"), (std::vector<std::string>{"password", "google.com"}));

    // Subject g-1 was linked when Gina's account was created, so this sign-in returns to it.
    auto again = store.SignInWithCredential(Google("g-1", "gina@example.com"));
    EXPECT_EQ(again.Uid, googleUid);

    // Nobody holds this address, so Facebook may create an account. On Pat's address the same
    // provider is refused, as the refusal table shows.
    auto created = store.SignInWithCredential(Facebook("f-9", "new@example.com"));
    EXPECT_TRUE(created.IsNewUser);
    EXPECT_EQ(created.Email, "new@example.com");
    EXPECT_EQ(store.FetchProviders("new@example.com"), std::vector<std::string>{"facebook.com"});
    // A well-formed address without an account gives an empty list; a malformed one is an error
    // instead.
    EXPECT_TRUE(store.FetchProviders("unknown@example.com").empty());

    // The minted token has an empty address, so an account can be created without one.
    auto apple = store.SignInWithCredential(OAuthProvider::GetCredential(
        "apple.com", minter.Mint("apple.com", "a-1", "", "", "raw nonce"), "raw nonce", ""));
    EXPECT_TRUE(apple.IsNewUser);
    EXPECT_EQ(apple.Providers.at(0).ProviderId, "apple.com");
}

// Each change is made with the id token that the step before returned, so the steps depend on
// their order.
TEST_F(AuthUserStoreTest, LinkUnlinkAndEmailChangeKeepTheAccount) {
    auto token = TokenOf("pat@example.com", "Secret#123");
    // The Facebook address differs from the account's own, which shows that linking goes by the id
    // token and does not need matching addresses.
    auto linked = store.Link(token, Facebook("f-7", "pat.fb@example.com"));
    EXPECT_EQ(linked.Uid, passwordUid);
    ASSERT_EQ(linked.Providers.size(), 2u);
    EXPECT_EQ(linked.Providers[1], (IBackendTransport::ProviderRecord{"facebook.com", "f-7", "pat.fb@example.com", "F"}));

    // Facebook has to be linked first, so that the account keeps a way to sign in once the
    // password is gone.
    auto unlinked = store.Unlink(linked.IdToken, "password");
    EXPECT_EQ(store.FetchProviders("pat@example.com"), std::vector<std::string>{"facebook.com"});
    EXPECT_THROW(store.SignInWithCredential(Password("pat@example.com", "Secret#123")), FirebaseException);

    // This succeeds without a new sign-in because the clock has not moved since the first one,
    // unlike the refused case ten minutes later.
    auto changed = store.UpdateEmail(unlinked.IdToken, "patricia@example.com");
    EXPECT_EQ(changed.Email, "patricia@example.com");
    EXPECT_EQ(store.FindUserByEmail("patricia@example.com")->Uid, passwordUid);

    // A custom token of the backend signs in any uid, creating it when it is new.
    auto custom = store.SignInWithCustomToken(store.CreateCustomToken(passwordUid));
    EXPECT_EQ(custom.Uid, passwordUid);
    // The given uid is kept as it is, 20 characters here, whereas uids made by the store have 28.
    auto fresh = store.SignInWithCustomToken(store.CreateCustomToken("12345678901234567890"));
    EXPECT_TRUE(fresh.IsNewUser);
    EXPECT_EQ(store.FindUser("12345678901234567890")->Uid, "12345678901234567890");

    // Fay has no password, yet the request is accepted, and the address is recorded in lower case.
    store.SendPasswordResetEmail("FAY@example.com");
    EXPECT_EQ(store.PasswordResetEmailsSent(), std::vector<std::string>{"fay@example.com"});
}

} // namespace
} // namespace platform::backend
