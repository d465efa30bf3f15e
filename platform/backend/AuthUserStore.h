#pragma once
// The identity service's account store, in memory: accounts with e-mail/password and federated sign-in
// methods, signed id tokens, refresh tokens and custom tokens, and the error codes a real service gives
// (taken e-mail, wrong password, unknown e-mail, e-mail owned by another provider, ...).
//
// Provider tokens (Google id tokens, Facebook access tokens, Apple id tokens) are three-part tokens signed
// ES256 by the sign-in stand-ins (platform::signin::ProviderTokenMinter); this store holds only their
// public key, so it verifies tokens and can make none. Their payload names the issuing provider ("iss"), this project ("aud"), the expiry ("exp") and the
// provider account: "sub", optional "email" and "name", and for Apple optionally "nonce" = lower-case hex
// SHA-256 of the raw nonce. Signature, issuer, audience and expiry are checked before any claim is read,
// so an account is only ever joined by the e-mail of a verified token.
//
// Thread-safe. Operations throw FirebaseException with an AuthError code.
//
// The accounts are held here, or, with an account source (a backend that keeps them elsewhere), read
// from it one by one as an operation asks for them: by uid, by e-mail address or by provider account.
// What was read stays here until ForgetAccounts, and changes to it stay here too: the owner of the
// source writes back what it wants kept.
#include "platform/backend/Credential.h"
#include "platform/backend/IBackendTransport.h"
#include "platform/backend/IdTokenSigner.h"
#include "platform/backend/ProviderTokenVerifier.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

class AuthUserStore {
public:
    using Account = IBackendTransport::Account;
    using ProviderRecord = IBackendTransport::ProviderRecord;
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    struct Options {
        std::string ProjectId = "tessary-dev";
        Clock Now;                                       // system clock when empty
        std::chrono::seconds IdTokenLifetime{3600};
        std::chrono::seconds RecentLoginWindow{300};     // for e-mail changes
        // Wrong passwords for one address within the window after which password sign-in is refused
        // with TooManyRequests (kept in memory, for the life of the store).
        int MaxWrongPasswords = 10;
        std::chrono::seconds WrongPasswordWindow{900};
        // Providers whose e-mail addresses are trusted: signing in with one joins the account that
        // already owns the address instead of refusing with AccountExistsWithDifferentCredentials.
        std::vector<std::string> TrustedEmailProviders{"google.com"};
        // The public key (PEM) of the sign-in stand-ins' token key, asked for when the first provider token
        // comes; empty: every provider token is refused.
        std::function<std::string()> ProviderPublicKey;
    };

    // An account made by the backend side (seeding, tests). Uid empty: a new 28-character uid.
    struct NewUser {
        std::string Uid;
        std::string Email;
        std::string Password;     // empty: no password sign-in method
        std::string DisplayName;
        std::vector<ProviderRecord> Federated;
    };

    // What the backend side may read about an account (no secrets).
    struct UserView {
        std::string Uid;
        std::string Email;
        std::string DisplayName;
        std::vector<ProviderRecord> Providers;
        bool Disabled = false;
    };

    // An account as a backend keeps it on disk: the password only as its salted hash.
    struct StoredUser {
        std::string Uid;
        std::string Email;
        std::string DisplayName;
        std::vector<ProviderRecord> Providers;
        std::string PasswordSalt;
        std::string PasswordHash;
        bool Disabled = false;
        long long ValidSince = 0; // tokens issued before this second are revoked
        long long LastSignIn = 0; // seconds
        nlohmann::ordered_json ExtraClaims = nlohmann::ordered_json::object();
        friend bool operator==(const StoredUser&, const StoredUser&) = default;
    };

    // A refresh token as it is kept: the account it signs in and when it was issued (seconds).
    struct RefreshGrant {
        std::string Uid;
        long long IssuedAt = 0;
        friend bool operator==(const RefreshGrant&, const RefreshGrant&) = default;
    };

    // Where the accounts live when this store holds only the ones it has read. Each lookup answers the
    // account as the source holds it now, or nothing. The source is also a lock that every operation
    // takes before this store's own, so reads from it and its writes never interleave.
    class AccountSource {
    public:
        virtual ~AccountSource() = default;
        virtual std::optional<StoredUser> ByUid(const std::string& uid) = 0;
        // Without regard to case.
        virtual std::optional<StoredUser> ByEmail(const std::string& email) = 0;
        virtual std::optional<StoredUser> ByProvider(const std::string& providerId, const std::string& providerUid) = 0;
        virtual void lock() = 0;
        virtual void unlock() = 0;
        // A source that keeps the refresh tokens too answers true, and this store then holds none: it asks
        // the source for each one and hands it each one it issues or spends. A token is only ever named by
        // its hash (RefreshTokenHash), so what the source keeps signs nobody in.
        virtual bool KeepsRefreshTokens() { return false; }
        virtual std::optional<RefreshGrant> FindRefreshToken(const std::string& /*hash*/) { return std::nullopt; }
        virtual void SaveRefreshToken(const std::string& /*hash*/, const RefreshGrant& /*grant*/) {}
        virtual void DeleteRefreshToken(const std::string& /*hash*/) {}
    };

    AuthUserStore(IdTokenSigner signer, Options options);

    // The source stays in use while it lives (its owner outlives this store or installs null first).
    void SetAccountSource(AccountSource* source);
    // Drops the accounts read so far: the next lookups read the source again. Refresh tokens stay.
    void ForgetAccounts();

    // --- the identity operations ---
    Account SignUp(const std::string& email, const std::string& password);
    Account SignInWithCredential(const Credential& credential);
    Account SignInWithCustomToken(const std::string& token);
    std::vector<std::string> FetchProviders(const std::string& email) const;
    void SendPasswordResetEmail(const std::string& email);
    Account RefreshIdToken(const std::string& refreshToken);
    Account Lookup(const std::string& idToken) const;
    Account Link(const std::string& idToken, const Credential& credential);
    Account Unlink(const std::string& idToken, const std::string& providerId);
    Account Reauthenticate(const std::string& uid, const Credential& credential);
    Account UpdateEmail(const std::string& idToken, const std::string& email);

    // --- the backend side ---
    std::string CreateUser(NewUser user);
    // Every account held here (with a source: those read since ForgetAccounts, as changed since), for a
    // backend that keeps them across runs.
    std::vector<StoredUser> ExportUsers() const;
    void DeleteUser(const std::string& uid);
    // Gives the account a new address (its password method's too); InvalidEmail for a malformed one,
    // EmailAlreadyInUse for another account's, UserNotFound without the account.
    void SetEmail(const std::string& uid, const std::string& email);
    void SetDisabled(const std::string& uid, bool disabled);
    // Id and refresh tokens issued so far stop working.
    void RevokeRefreshTokens(const std::string& uid);
    // Claims merged into (and overriding) every id token issued to uid from now on.
    void SetExtraClaims(const std::string& uid, nlohmann::ordered_json claims);
    // A custom sign-in token for uid; audienceProject names another project to make a mismatching one.
    std::string CreateCustomToken(const std::string& uid, const std::string& audienceProject = {}) const;
    // The uid of a valid id token issued here (signature, expiry, revocation, account state).
    std::optional<std::string> VerifyIdToken(const std::string& idToken) const;
    // The checked claims of an id token, or the AuthError why it is refused.
    nlohmann::ordered_json VerifyIdTokenClaims(const std::string& idToken) const;
    std::optional<UserView> FindUser(const std::string& uid) const;
    std::optional<UserView> FindUserByEmail(const std::string& email) const;
    // Addresses that password-reset e-mails went to, in order.
    std::vector<std::string> PasswordResetEmailsSent() const;
    void SetClock(Clock now);
    const std::string& ProjectId() const { return _options.ProjectId; }

    // The name a refresh token is kept by: the lower-case hex SHA-256 of the token (a token is 32 random
    // bytes, so no salt is needed to keep it from being guessed back).
    static std::string RefreshTokenHash(const std::string& refreshToken);

    // The "iss" a provider's tokens carry.
    static std::string ProviderIssuer(const std::string& providerId);
    // An addr-spec with nothing around it (rt::ParseMailAddress, the parser the client uses too).
    static bool IsValidEmail(const std::string& email);

private:
    struct User {
        std::string Uid;
        std::string Email;
        std::string DisplayName;
        std::vector<ProviderRecord> Providers;
        std::string PasswordSalt;
        std::string PasswordHash;
        bool Disabled = false;
        long long ValidSince = 0;  // tokens issued before this second are revoked
        long long LastSignIn = 0;
        nlohmann::ordered_json ExtraClaims = nlohmann::ordered_json::object();
    };
    struct ProviderProfile {
        std::string Sub;
        std::string Email;
        std::string Name;
    };

    // The source's lock, then this store's.
    class Guard {
    public:
        explicit Guard(const AuthUserStore& store);

    private:
        std::unique_lock<AccountSource> _source;
        std::unique_lock<std::mutex> _own;
    };
    Guard Lock() const { return Guard(*this); }

    long long NowSeconds() const;
    // The account of uid, read from the source when it is not held yet; null: none.
    User* FindLocked(const std::string& uid) const;
    // An account the source answered, unless one of its uid is held already (what is held wins: it may
    // have changed since); the held or new entry, or null when the held one no longer matches.
    template <class Matches>
    User* HoldLocked(std::optional<StoredUser> found, Matches&& matches) const;
    User* FindByEmailLocked(const std::string& email) const;
    // A new address for user: InvalidEmail or EmailAlreadyInUse (another account's).
    void CheckNewEmailLocked(const User& user, const std::string& email) const;
    // The address, and the password method's with it.
    static void AssignEmailLocked(User& user, const std::string& email);
    User* FindByProviderLocked(const std::string& providerId, const std::string& providerUid) const;
    // The account of a valid id token; its checked claims go to claims when asked for.
    User& AuthorizeLocked(const std::string& idToken, nlohmann::ordered_json* claims = nullptr) const;
    Account IssueLocked(User& user, const std::string& signInProvider, bool isNewUser);
    bool SourceKeepsRefreshTokensLocked() const { return _source && _source->KeepsRefreshTokens(); }
    Account ViewLocked(const User& user) const;
    ProviderProfile ReadProviderToken(const Credential& credential) const;
    User& SignInPasswordLocked(const std::string& email, const std::string& password);
    std::string NewUidLocked() const;
    static void SetPassword(User& user, const std::string& password);
    static bool CheckPassword(const User& user, const std::string& password);

    IdTokenSigner _signer;
    mutable std::optional<ProviderTokenVerifier> _providerVerifier; // made on first use, under the mutex
    // The last id token whose signature held, with its claims (under the mutex): a player's calls carry
    // one token until it is refreshed, so its MAC and JSON need not be checked and read again each call.
    // Its expiry is checked on every use.
    mutable std::string _verifiedToken;
    mutable nlohmann::ordered_json _verifiedClaims;
    Options _options;
    mutable std::mutex _mutex;
    AccountSource* _source = nullptr;
    // With a source, lookups that read it change what is held: the const lookups too.
    mutable std::map<std::string, User> _users;
    // Without a source that keeps them: by RefreshTokenHash.
    std::map<std::string, RefreshGrant> _refreshTokens;
    std::vector<std::string> _resetEmails;
    std::map<std::string, std::deque<long long>> _wrongPasswords; // lower-cased address: seconds, oldest first
};

} // namespace platform::backend
