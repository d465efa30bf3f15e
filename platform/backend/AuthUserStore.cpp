/*
 * Keeps user accounts in memory and issues and checks their tokens. Public operations take the
 * lock once, and the Locked helpers rely on it being held. Sign-in, link and refresh find or make
 * a User in _users, check it and end in IssueLocked, which signs an ID token and records a refresh
 * grant; calls that bring an ID token begin in AuthorizeLocked. Lookups try _users first and then
 * the optional account source, whose answers are held in _users, so even const calls can fill it.
 * Refusals are thrown as FirebaseException.
 */
#include "platform/backend/AuthUserStore.h"

#include "platform/backend/Base64Url.h"
#include "platform/backend/FirebaseException.h"
#include "runtime/Crypto.h"
#include "runtime/Text.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

namespace platform::backend {

namespace {
// The count is not stored beside a hash, so changing it makes every password hashed before the
// change fail to match.
constexpr int kPasswordIterations = 10000;
// The messages in SignUp and Link spell out the number, so they must change with it.
constexpr size_t kMinPasswordLength = 6;

// Declared noreturn because callers go on to use the pointer or value they have just checked.
[[noreturn]] void Fail(AuthError code, const char* message) { throw FirebaseException(code, message); }

// Gives the 32 raw bytes of a SHA-256 based key. They can hold zero bytes, so the string is built
// with an explicit length.
std::string Pbkdf2(const std::string& password, const std::string& salt) {
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kPasswordIterations, EVP_sha256(), sizeof out, out);
    return std::string(reinterpret_cast<const char*>(out), sizeof out);
}

// A claim that is absent and one of another type both read as empty, which callers treat as
// missing: an audience given as an array is refused like no audience.
std::string TextClaim(const nlohmann::ordered_json& claims, const char* key) {
    auto it = claims.find(key);
    return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Asks only whether the kind of provider is present; HasProviderAccount below also compares the
// user id at that provider.
bool HasProvider(const std::vector<IBackendTransport::ProviderRecord>& providers, const std::string& id) {
    return std::any_of(providers.begin(), providers.end(), [&](const auto& p) { return p.ProviderId == id; });
}
} // namespace

AuthUserStore::AuthUserStore(IdTokenSigner signer, Options options)
    : _signer(std::move(signer)), _options(std::move(options)) {}

AuthUserStore::Guard::Guard(const AuthUserStore& store) {
    // The source is read under the store's own lock, so it is taken first, as its owner takes it.
    if (store._source) _source = std::unique_lock(*store._source);
    _own = std::unique_lock(store._mutex);
}

// The pointer is kept raw, so the source must outlive its use here. Null leaves lookups with
// _users alone.
void AuthUserStore::SetAccountSource(AccountSource* source) {
    std::lock_guard lock(_mutex);
    _source = source;
}

// With a source, accounts are loaded again on their next lookup, without changes that were not
// taken out through ExportUsers first. Refresh grants kept here and the counts of wrong passwords
// stay.
void AuthUserStore::ForgetAccounts() {
    auto lock = Lock();
    _users.clear();
}

// Call with the lock held, as SetClock can replace the function. Fractions of a second are
// dropped, so times within one second compare as equal.
long long AuthUserStore::NowSeconds() const {
    auto now = _options.Now ? _options.Now() : std::chrono::system_clock::now();
    return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
}

void AuthUserStore::SetClock(Clock now) {
    auto lock = Lock();
    _options.Now = std::move(now);
}

bool AuthUserStore::IsValidEmail(const std::string& email) {
    // The one parser the client's screens use too; the address must also be stored as written (no white
    // space around it).
    auto parsed = rt::ParseMailAddress(email);
    return parsed && parsed->Address == email;
}

// Tokens are stored and looked up under this hash, never as the text the client holds. It must
// stay the same for the same input, or the grants already kept can no longer be found.
std::string AuthUserStore::RefreshTokenHash(const std::string& refreshToken) {
    return rt::ToHex(rt::Sha256(refreshToken), false);
}

// ReadProviderToken compares the iss claim with this text exactly, so whatever signs provider
// tokens must build it the same way.
std::string AuthUserStore::ProviderIssuer(const std::string& providerId) {
    return "https://accounts.provider.tessary.local/" + providerId;
}

// Builds 28 characters from bytes below 248: 247 gives index 61, the digit 9, while 248 to 255 are
// drawn again. FindLocked also asks the source, so a uid used by an account not yet loaded is not
// given out twice.
std::string AuthUserStore::NewUidLocked() const {
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        std::string uid;
        while (uid.size() < 28) {
            unsigned char byte = 0;
            RAND_bytes(&byte, 1);
            if (byte < 248) uid.push_back(alphabet[byte % 62]); // 248 = 4 * 62: no bias
        }
        if (!FindLocked(uid)) return uid;
    }
}

// The salt is replaced with each new password and must be set before the hash, which is derived
// from it.
void AuthUserStore::SetPassword(User& user, const std::string& password) {
    user.PasswordSalt = std::string(16, '\0');
    RAND_bytes(reinterpret_cast<unsigned char*>(user.PasswordSalt.data()), 16);
    user.PasswordHash = Pbkdf2(password, user.PasswordSalt);
}

// An account without a password has an empty hash and is refused before any derivation. The
// comparison takes the same time wherever the first differing byte lies.
bool AuthUserStore::CheckPassword(const User& user, const std::string& password) {
    if (user.PasswordHash.empty()) return false;
    auto hash = Pbkdf2(password, user.PasswordSalt);
    // A stored hash of another length (a damaged record) never matches, and is never read past its end.
    if (hash.size() != user.PasswordHash.size()) return false;
    return CRYPTO_memcmp(hash.data(), user.PasswordHash.data(), hash.size()) == 0;
}

namespace {
// Must copy each field that ExportUsers writes, or that field is lost when an account is loaded
// back. Claims that are not an object become an empty one, because IssueLocked copies them by
// name.
template <class User>
User FromStored(const AuthUserStore::StoredUser& stored) {
    User user;
    user.Uid = stored.Uid;
    user.Email = stored.Email;
    user.DisplayName = stored.DisplayName;
    user.Providers = stored.Providers;
    user.PasswordSalt = stored.PasswordSalt;
    user.PasswordHash = stored.PasswordHash;
    user.Disabled = stored.Disabled;
    user.ValidSince = stored.ValidSince;
    user.LastSignIn = stored.LastSignIn;
    user.ExtraClaims = stored.ExtraClaims.is_object() ? stored.ExtraClaims : nlohmann::ordered_json::object();
    return user;
}

bool HasProviderAccount(const std::vector<IBackendTransport::ProviderRecord>& providers, const std::string& providerId,
                        const std::string& providerUid) {
    return std::any_of(providers.begin(), providers.end(),
                       [&](const auto& p) { return p.ProviderId == providerId && p.UserId == providerUid; });
}
} // namespace

// Turns a record from the source into the one User object of its uid. A copy already held wins
// over the record, as it may have changed since, and is tested again: if the source still lists an
// old address for a user whose held copy has a new one, a search for the old address finds nobody.
// Callers keep pointers into _users across further lookups, so the container must not move its
// elements on insertion.
template <class Matches>
AuthUserStore::User* AuthUserStore::HoldLocked(std::optional<StoredUser> found, Matches&& matches) const {
    if (!found) return nullptr;
    auto held = _users.find(found->Uid);
    if (held != _users.end()) return matches(held->second) ? &held->second : nullptr;
    return &_users.emplace(found->Uid, FromStored<User>(*found)).first->second;
}

// The predicate accepts everything, since the uid itself was the key of the search.
AuthUserStore::User* AuthUserStore::FindLocked(const std::string& uid) const {
    auto it = _users.find(uid);
    if (it != _users.end()) return &it->second;
    if (!_source) return nullptr;
    return HoldLocked(_source->ByUid(uid), [](const User&) { return true; });
}

// Compares without regard to case and skips accounts that have no address, so an empty search text
// matches none of those held. The scan of _users comes first, so a changed address is found even
// where the source does not know it yet.
AuthUserStore::User* AuthUserStore::FindByEmailLocked(const std::string& email) const {
    auto wanted = rt::ToLowerInvariant(email);
    auto matches = [&](const User& user) { return !user.Email.empty() && rt::ToLowerInvariant(user.Email) == wanted; };
    for (auto& [uid, user] : _users)
        if (matches(user)) return &user;
    return _source ? HoldLocked(_source->ByEmail(email), matches) : nullptr;
}

// The pair of provider and user id identifies the account; the same user id at another provider is
// somebody else.
AuthUserStore::User* AuthUserStore::FindByProviderLocked(const std::string& providerId,
                                                         const std::string& providerUid) const {
    auto matches = [&](const User& user) { return HasProviderAccount(user.Providers, providerId, providerUid); };
    for (auto& [uid, user] : _users)
        if (matches(user)) return &user;
    return _source ? HoldLocked(_source->ByProvider(providerId, providerUid), matches) : nullptr;
}

// Fills only the profile. The token fields keep their defaults, and that is all Lookup returns;
// IssueLocked adds the rest.
AuthUserStore::Account AuthUserStore::ViewLocked(const User& user) const {
    Account account;
    account.Uid = user.Uid;
    account.Email = user.Email;
    account.DisplayName = user.DisplayName;
    account.Providers = user.Providers;
    return account;
}

// The common end of the calls that hand out tokens. It stamps LastSignIn with the present time, so
// a caller that is not a sign-in must save the old value and put it back afterwards.
AuthUserStore::Account AuthUserStore::IssueLocked(User& user, const std::string& signInProvider, bool isNewUser) {
    // Read once, so that iat, auth_time, exp and the refresh grant agree. At 1000 with a lifetime
    // of 3600 seconds, exp is 4600.
    long long now = NowSeconds();
    user.LastSignIn = now;
    nlohmann::ordered_json claims = {
        {"iss", "https://securetoken.tessary.local/" + _options.ProjectId},
        {"aud", _options.ProjectId},
        {"auth_time", user.LastSignIn},
        {"user_id", user.Uid},
        {"sub", user.Uid},
        {"iat", now},
        {"exp", now + _options.IdTokenLifetime.count()},
    };
    if (!user.Email.empty()) claims["email"] = user.Email;
    claims["sign_in_provider"] = signInProvider;
    for (const auto& [key, value] : user.ExtraClaims.items()) claims[key] = value;
    // The account the token belongs to, whatever the extra claims say; the backend side reads this one.
    claims["acct"] = user.Uid;

    Account account = ViewLocked(user);
    account.IdToken = _signer.Sign(claims);
    account.RefreshToken = Base64Url::RandomToken(32);
    account.ExpiresInSeconds = _options.IdTokenLifetime.count();
    account.SignInProvider = signInProvider;
    account.IsNewUser = isNewUser;
    // The grant holds the uid and the time of issue, which RefreshIdToken compares with
    // ValidSince. Only the caller receives the token itself.
    RefreshGrant grant{user.Uid, now};
    if (SourceKeepsRefreshTokensLocked()) {
        _source->SaveRefreshToken(RefreshTokenHash(account.RefreshToken), grant);
    } else {
        _refreshTokens[RefreshTokenHash(account.RefreshToken)] = grant;
    }
    return account;
}

// Turns an ID token into its live account or throws. The token is checked first, then the
// account's existence, its Disabled flag and its ValidSince. The account is read afresh on each
// call, so disabling or revoking takes hold on the next call even for a token verified before.
AuthUserStore::User& AuthUserStore::AuthorizeLocked(const std::string& idToken, nlohmann::ordered_json* claims) const {
    IdTokenSigner::Verification check;
    // The last verified token is remembered with its claims, so a repeat of it does not go through
    // Verify again. The present time is still passed, because the token may have expired in
    // between.
    const bool known = !_verifiedToken.empty() && rt::FixedTimeEquals(idToken, _verifiedToken);
    if (known) {
        check = IdTokenSigner::Checked({{}, _verifiedClaims, {}, {}}, true, NowSeconds());
    } else {
        check = _signer.Verify(idToken, NowSeconds());
        // Only these two results are remembered; claims of a token refused for another reason must
        // not take the place of the kept ones.
        if (check.Status == IdTokenSigner::Check::Valid || check.Status == IdTokenSigner::Check::Expired) {
            _verifiedToken = idToken;
            _verifiedClaims = check.Claims;
        }
    }
    if (check.Status == IdTokenSigner::Check::Expired) Fail(AuthError::UserTokenExpired, "The user's credential is no longer valid. The user must sign in again.");
    if (check.Status != IdTokenSigner::Check::Valid) Fail(AuthError::InvalidUserToken, "This user's credential isn't valid for this project.");
    User* user = FindLocked(TextClaim(check.Claims, "acct"));
    if (!user) Fail(AuthError::UserNotFound, "There is no user record corresponding to this identifier.");
    if (user->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
    // An iat that is missing or not an integer counts as too old, since it could not be compared
    // with a revocation.
    auto iat = check.Claims.find("iat");
    if (iat == check.Claims.end() || !iat->is_number_integer() || iat->get<long long>() < user->ValidSince)
        Fail(AuthError::UserTokenExpired, "The user's credential is no longer valid. The user must sign in again.");
    // Done last, because iat points into check.Claims.
    if (claims) *claims = std::move(check.Claims);
    return *user;
}

// Checks a federated credential and extracts who it stands for. The verifier is built on the first
// use and kept, so the public key is read then and not for each token.
AuthUserStore::ProviderProfile AuthUserStore::ReadProviderToken(const Credential& credential) const {
    // The ID token is preferred; the access token is read only when there is none, and must pass
    // the same checks.
    const std::string& token = credential.IdToken().empty() ? credential.AccessToken() : credential.IdToken();
    // Nothing of the token is believed before its signature, issuer, audience and expiry hold.
    if (!_providerVerifier)
        _providerVerifier.emplace(_options.ProviderPublicKey ? _options.ProviderPublicKey() : std::string());
    auto check = _providerVerifier->Verify(token, NowSeconds());
    // The issuer is tied to the provider the credential names, so a token of one provider cannot
    // be presented as that of another. The audience must be this project.
    if (check.Status != IdTokenSigner::Check::Valid || TextClaim(check.Claims, "iss") != ProviderIssuer(credential.Provider()) ||
        TextClaim(check.Claims, "aud") != _options.ProjectId)
        Fail(AuthError::InvalidCredential, "The supplied auth credential is malformed or has expired.");
    const auto& payload = check.Claims;
    ProviderProfile profile{TextClaim(payload, "sub"), TextClaim(payload, "email"), TextClaim(payload, "name")};
    // The sub claim is the key for FindByProviderLocked, so a token without one cannot name an
    // account.
    if (profile.Sub.empty()) Fail(AuthError::InvalidCredential, "The supplied auth credential is malformed or has expired.");
    auto nonce = TextClaim(payload, "nonce");
    // With no nonce on either side the check is skipped. With one on only one side it fails, and
    // with both the hex SHA-256 of the raw nonce must equal the claim.
    if (!nonce.empty() || !credential.RawNonce().empty()) {
        if (credential.RawNonce().empty() || rt::ToHex(rt::Sha256(credential.RawNonce()), false) != nonce)
            Fail(AuthError::InvalidCredential, "The nonce of the supplied credential does not match.");
    }
    return profile;
}

// Shared by sign-in and Reauthenticate, so wrong passwords count towards one limit whichever call
// they come through. It issues no token; the caller does that.
AuthUserStore::User& AuthUserStore::SignInPasswordLocked(const std::string& email, const std::string& password) {
    if (!IsValidEmail(email)) Fail(AuthError::InvalidEmail, "The email address is badly formatted.");
    if (password.empty()) Fail(AuthError::MissingPassword, "A password is required.");
    User* user = FindByEmailLocked(email);
    if (!user) Fail(AuthError::UserNotFound, "There is no user record corresponding to this identifier.");
    // Guessing is slowed per address: past the limit of wrong passwords in the window every password,
    // the right one too, is refused until the oldest of them leaves the window.
    auto& wrong = _wrongPasswords[rt::ToLowerInvariant(user->Email)];
    const long long now = NowSeconds();
    // With a window of 300 seconds, a wrong password at 1000 still counts at 1299 and is dropped
    // at 1300. Entries are appended in time order, so only the front needs testing.
    const long long windowStart = now - _options.WrongPasswordWindow.count();
    while (!wrong.empty() && wrong.front() <= windowStart) wrong.pop_front();
    // An attempt refused here is not added to the list, so trying on does not lengthen the wait.
    if (static_cast<int>(wrong.size()) >= _options.MaxWrongPasswords)
        Fail(AuthError::TooManyRequests, "Access to this account has been temporarily disabled due to many failed login attempts. Try again later.");
    // An address owned only by another provider has no password to match.
    if (!CheckPassword(*user, password)) {
        wrong.push_back(now);
        Fail(AuthError::WrongPassword, "The password is invalid or the user does not have a password.");
    }
    // A right password clears the count. The reference wrong is dangling from here on and must not
    // be used again.
    _wrongPasswords.erase(rt::ToLowerInvariant(user->Email));
    // Checked after the password, so only someone who knows it learns that the account is
    // disabled.
    if (user->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
    return *user;
}

// The checks run from format to password to a taken address, and nothing is stored until all have
// passed. The address search includes accounts that only the source holds.
AuthUserStore::Account AuthUserStore::SignUp(const std::string& email, const std::string& password) {
    auto lock = Lock();
    if (!IsValidEmail(email)) Fail(AuthError::InvalidEmail, "The email address is badly formatted.");
    if (password.empty()) Fail(AuthError::MissingPassword, "A password is required.");
    if (password.size() < kMinPasswordLength) Fail(AuthError::WeakPassword, "The password must be 6 characters long or more.");
    if (FindByEmailLocked(email)) Fail(AuthError::EmailAlreadyInUse, "The email address is already in use by another account.");
    User user;
    user.Uid = NewUidLocked();
    user.Email = email;
    // For the password provider the address serves as the user id too; AssignEmailLocked keeps
    // both in step with the account.
    user.Providers.push_back(ProviderRecord{"password", email, email, ""});
    SetPassword(user, password);
    // std::move is only a cast here, so the key is read from user.Uid before the assignment
    // empties it.
    auto& stored = _users[user.Uid] = std::move(user);
    return IssueLocked(stored, "password", true);
}

// A federated credential is matched in three steps: the account already linked to this provider
// user, then the owner of the address, then a new account. The link comes first, so a user whose
// address has changed at the provider still reaches the same account.
AuthUserStore::Account AuthUserStore::SignInWithCredential(const Credential& credential) {
    auto lock = Lock();
    if (!credential.IsValid()) Fail(AuthError::InvalidCredential, "The supplied auth credential is malformed or has expired.");
    if (credential.Provider() == "password") {
        User& user = SignInPasswordLocked(credential.Email(), credential.Password());
        return IssueLocked(user, "password", false);
    }
    auto profile = ReadProviderToken(credential);
    if (User* user = FindByProviderLocked(credential.Provider(), profile.Sub)) {
        if (user->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
        return IssueLocked(*user, credential.Provider(), false);
    }
    if (!profile.Email.empty()) {
        if (User* owner = FindByEmailLocked(profile.Email)) {
            const auto& trusted = _options.TrustedEmailProviders;
            // Only a provider listed in TrustedEmailProviders is joined to the owner of the
            // address. For the others the caller has to sign in the existing way and then use
            // Link.
            if (std::find(trusted.begin(), trusted.end(), credential.Provider()) == trusted.end())
                Fail(AuthError::AccountExistsWithDifferentCredentials,
                     "An account already exists with the same email address but different sign-in credentials.");
            if (owner->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
            owner->Providers.push_back(ProviderRecord{credential.Provider(), profile.Sub, profile.Email, profile.Name});
            // A name the account already has is kept.
            if (owner->DisplayName.empty()) owner->DisplayName = profile.Name;
            return IssueLocked(*owner, credential.Provider(), false);
        }
    }
    // Reached when neither the provider user nor the address is known. The token may carry no
    // address, and the account then has none.
    User user;
    user.Uid = NewUidLocked();
    user.Email = profile.Email;
    user.DisplayName = profile.Name;
    user.Providers.push_back(ProviderRecord{credential.Provider(), profile.Sub, profile.Email, profile.Name});
    auto& stored = _users[user.Uid] = std::move(user);
    return IssueLocked(stored, credential.Provider(), true);
}

// Signs in as the uid the token names. The payload is decoded before verification only to tell
// apart the errors about the audience; the uid is taken from the verified claims.
AuthUserStore::Account AuthUserStore::SignInWithCustomToken(const std::string& token) {
    auto lock = Lock();
    auto payload = IdTokenSigner::DecodePayload(token);
    if (!payload || !payload->is_object()) Fail(AuthError::InvalidCustomToken, "The custom token format is incorrect.");
    // The audience is read first: a token of another project is a mismatch, not a forgery.
    auto audience = TextClaim(*payload, "aud");
    const std::string suffix = "/custom";
    // For a project named demo, demo/custom goes on, other/custom is a mismatch, and plain demo is
    // refused as malformed. The suffix thus keeps the project's ordinary ID tokens, whose audience
    // is demo, from being used here.
    if (!rt::EndsWith(audience, suffix)) Fail(AuthError::InvalidCustomToken, "The custom token format is incorrect.");
    if (audience != _options.ProjectId + suffix) Fail(AuthError::CustomTokenMismatch, "The custom token corresponds to a different audience.");
    auto check = _signer.Verify(token, NowSeconds());
    if (check.Status != IdTokenSigner::Check::Valid) Fail(AuthError::InvalidCustomToken, "The custom token format is incorrect.");
    auto uid = TextClaim(check.Claims, "uid");
    if (uid.empty()) Fail(AuthError::InvalidCustomToken, "The custom token format is incorrect.");
    User* user = FindLocked(uid);
    const bool isNew = !user;
    // A uid not known yet gets an account at once, with no address and no provider. The pointer is
    // to the stored element, so IssueLocked updates the account itself.
    if (isNew) {
        user = &_users[uid];
        user->Uid = uid;
    }
    if (user->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
    return IssueLocked(*user, "custom", isNew);
}

// An address without an account gives an empty list, not an error, unlike SendPasswordResetEmail.
std::vector<std::string> AuthUserStore::FetchProviders(const std::string& email) const {
    auto lock = Lock();
    if (!IsValidEmail(email)) Fail(AuthError::InvalidEmail, "The email address is badly formatted.");
    std::vector<std::string> ids;
    if (const User* user = FindByEmailLocked(email))
        for (const auto& p : user->Providers) ids.push_back(p.ProviderId);
    return ids;
}

// Only records the address, in the spelling the account has, for PasswordResetEmailsSent.
void AuthUserStore::SendPasswordResetEmail(const std::string& email) {
    auto lock = Lock();
    if (!IsValidEmail(email)) Fail(AuthError::InvalidEmail, "The email address is badly formatted.");
    const User* user = FindByEmailLocked(email);
    if (!user) Fail(AuthError::UserNotFound, "There is no user record corresponding to this identifier.");
    _resetEmails.push_back(user->Email);
}

// Exchanges a refresh token for new tokens. Every check comes before the token is spent, so a
// refusal, for a disabled account say, leaves it usable once the cause is gone.
AuthUserStore::Account AuthUserStore::RefreshIdToken(const std::string& refreshToken) {
    auto lock = Lock();
    const std::string hash = RefreshTokenHash(refreshToken);
    std::optional<RefreshGrant> grant;
    if (SourceKeepsRefreshTokensLocked()) {
        grant = _source->FindRefreshToken(hash);
    } else if (auto entry = _refreshTokens.find(hash); entry != _refreshTokens.end()) {
        grant = entry->second;
    }
    if (!grant) Fail(AuthError::InvalidUserToken, "This user's credential isn't valid for this project.");
    User* user = FindLocked(grant->Uid);
    if (!user) Fail(AuthError::UserNotFound, "There is no user record corresponding to this identifier.");
    if (user->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
    // Grants issued before ValidSince are the ones RevokeRefreshTokens has withdrawn.
    if (grant->IssuedAt < user->ValidSince)
        Fail(AuthError::UserTokenExpired, "The user's credential is no longer valid. The user must sign in again.");
    // Read before IssueLocked overwrites it.
    long long lastSignIn = user->LastSignIn;
    // A refresh token is spent by its use: the answer brings the next one.
    if (SourceKeepsRefreshTokensLocked()) {
        _source->DeleteRefreshToken(hash);
    } else {
        _refreshTokens.erase(hash);
    }
    auto account = IssueLocked(*user, "refresh", false);
    // A refresh is not a sign-in: the time of the last real sign-in stays.
    user->LastSignIn = lastSignIn;
    return account;
}

AuthUserStore::Account AuthUserStore::Lookup(const std::string& idToken) const {
    auto lock = Lock();
    return ViewLocked(AuthorizeLocked(idToken));
}

// Adds a way to sign in to the account of the ID token. Everything that can refuse comes before
// the first change to the user, so a failed link leaves the account as it was.
AuthUserStore::Account AuthUserStore::Link(const std::string& idToken, const Credential& credential) {
    auto lock = Lock();
    User& user = AuthorizeLocked(idToken);
    if (!credential.IsValid()) Fail(AuthError::InvalidCredential, "The supplied auth credential is malformed or has expired.");
    if (credential.Provider() == "password") {
        if (HasProvider(user.Providers, "password")) Fail(AuthError::ProviderAlreadyLinked, "User has already been linked to the given provider.");
        if (!IsValidEmail(credential.Email())) Fail(AuthError::InvalidEmail, "The email address is badly formatted.");
        if (credential.Password().empty()) Fail(AuthError::MissingPassword, "A password is required.");
        if (credential.Password().size() < kMinPasswordLength) Fail(AuthError::WeakPassword, "The password must be 6 characters long or more.");
        User* owner = FindByEmailLocked(credential.Email());
        // Comparing addresses of objects is enough, because _users holds one User per uid. The
        // user's own address may be used, and a different free one replaces it.
        if (owner && owner != &user) Fail(AuthError::EmailAlreadyInUse, "The email address is already in use by another account.");
        user.Email = credential.Email();
        user.Providers.push_back(ProviderRecord{"password", credential.Email(), credential.Email(), ""});
        SetPassword(user, credential.Password());
        return IssueLocked(user, "password", false);
    }
    auto profile = ReadProviderToken(credential);
    if (HasProvider(user.Providers, credential.Provider())) Fail(AuthError::ProviderAlreadyLinked, "User has already been linked to the given provider.");
    // The user has no record of this provider, as tested just above, so a match here is another
    // account.
    if (FindByProviderLocked(credential.Provider(), profile.Sub))
        Fail(AuthError::CredentialAlreadyInUse, "This credential is already associated with a different user account.");
    user.Providers.push_back(ProviderRecord{credential.Provider(), profile.Sub, profile.Email, profile.Name});
    // The provider's address is taken over only when the account has none and nobody else owns it,
    // which keeps addresses unique. Otherwise it stays in the provider record alone.
    if (user.Email.empty() && !profile.Email.empty() && !FindByEmailLocked(profile.Email)) user.Email = profile.Email;
    if (user.DisplayName.empty()) user.DisplayName = profile.Name;
    return IssueLocked(user, credential.Provider(), false);
}

// Removes one provider and issues fresh tokens. The account's address stays, so it remains taken
// even after the password provider has gone.
AuthUserStore::Account AuthUserStore::Unlink(const std::string& idToken, const std::string& providerId) {
    auto lock = Lock();
    User& user = AuthorizeLocked(idToken);
    auto it = std::find_if(user.Providers.begin(), user.Providers.end(),
                           [&](const auto& p) { return p.ProviderId == providerId; });
    if (it == user.Providers.end()) Fail(AuthError::NoSuchProvider, "User was not linked to an account with the given provider.");
    user.Providers.erase(it);
    // With the hash emptied, CheckPassword refuses every password for this account.
    if (providerId == "password") {
        user.PasswordHash.clear();
        user.PasswordSalt.clear();
    }
    // Unlinking is not a sign-in; without restoring this, the call would reopen the period in
    // which UpdateEmail is allowed.
    long long lastSignIn = user.LastSignIn;
    auto account = IssueLocked(user, providerId, false);
    user.LastSignIn = lastSignIn;
    return account;
}

// Proves again that the caller is the user with this uid. LastSignIn is left at the new time on
// purpose of the flow: UpdateEmail measures its window from it.
AuthUserStore::Account AuthUserStore::Reauthenticate(const std::string& uid, const Credential& credential) {
    auto lock = Lock();
    if (!credential.IsValid()) Fail(AuthError::InvalidCredential, "The supplied auth credential is malformed or has expired.");
    User* user = nullptr;
    if (credential.Provider() == "password") {
        user = &SignInPasswordLocked(credential.Email(), credential.Password());
    } else {
        auto profile = ReadProviderToken(credential);
        // An unknown provider user is a mismatch here, whereas SignInWithCredential would create
        // an account for it.
        user = FindByProviderLocked(credential.Provider(), profile.Sub);
        if (!user) Fail(AuthError::UserMismatch, "The supplied credentials do not correspond to the previously signed in user.");
    }
    if (user->Uid != uid) Fail(AuthError::UserMismatch, "The supplied credentials do not correspond to the previously signed in user.");
    // Needed for the provider branch; SignInPasswordLocked has already made this check for a
    // password.
    if (user->Disabled) Fail(AuthError::UserDisabled, "The user account has been disabled by an administrator.");
    return IssueLocked(*user, credential.Provider(), false);
}

// The user's own change of address. It needs a recent sign-in and returns new tokens, as the
// earlier ones carry the old address.
AuthUserStore::Account AuthUserStore::UpdateEmail(const std::string& idToken, const std::string& email) {
    auto lock = Lock();
    User& user = AuthorizeLocked(idToken);
    CheckNewEmailLocked(user, email);
    // With a last sign-in at 1000 and a window of 300 seconds, 1300 is still accepted and 1301 is
    // refused.
    if (NowSeconds() - user.LastSignIn > _options.RecentLoginWindow.count())
        Fail(AuthError::RequiresRecentLogin, "This operation is sensitive and requires recent authentication. Log in again before retrying this request.");
    AssignEmailLocked(user, email);
    long long lastSignIn = user.LastSignIn;
    auto account = IssueLocked(user, "password", false);
    user.LastSignIn = lastSignIn;
    return account;
}

// Changes the address by uid, without an ID token or a recent sign-in, and issues nothing. Tokens
// already out keep the old address until they are replaced.
void AuthUserStore::SetEmail(const std::string& uid, const std::string& email) {
    auto lock = Lock();
    User* user = FindLocked(uid);
    if (!user) Fail(AuthError::UserNotFound, "There is no user record corresponding to this identifier.");
    CheckNewEmailLocked(*user, email);
    AssignEmailLocked(*user, email);
}

// An address owned by the same user passes, so a change of letter case alone is possible.
void AuthUserStore::CheckNewEmailLocked(const User& user, const std::string& email) const {
    if (!IsValidEmail(email)) Fail(AuthError::InvalidEmail, "The email address is badly formatted.");
    const User* owner = FindByEmailLocked(email);
    if (owner && owner != &user) Fail(AuthError::EmailAlreadyInUse, "The email address is already in use by another account.");
}

// Only the password record follows the account's address. Federated records keep the address and
// id their provider gave.
void AuthUserStore::AssignEmailLocked(User& user, const std::string& email) {
    user.Email = email;
    for (auto& p : user.Providers)
        if (p.ProviderId == "password") p.UserId = p.Email = email;
}

// Adds an account without signing it in. Only duplicates are refused here: the form of the address
// and the length of the password are left to the caller, and both may be empty.
std::string AuthUserStore::CreateUser(NewUser request) {
    auto lock = Lock();
    if (!request.Email.empty() && FindByEmailLocked(request.Email))
        Fail(AuthError::EmailAlreadyInUse, "The email address is already in use by another account.");
    if (!request.Uid.empty() && FindLocked(request.Uid))
        throw FirebaseException(AuthError::Failure, "The user with the provided uid already exists.");
    User user;
    user.Uid = request.Uid.empty() ? NewUidLocked() : request.Uid;
    user.Email = request.Email;
    user.DisplayName = request.DisplayName;
    if (!request.Password.empty()) {
        user.Providers.push_back(ProviderRecord{"password", request.Email, request.Email, ""});
        SetPassword(user, request.Password);
    }
    for (auto& p : request.Federated) user.Providers.push_back(std::move(p));
    // Copied before user is moved into the map, as it is both the key and the result.
    auto uid = user.Uid;
    _users.emplace(uid, std::move(user));
    return uid;
}

// Gives a copy of the accounts held in _users; those the source has but nobody has looked up are
// not included. The result carries salts and password hashes, so it must not be logged or shown.
std::vector<AuthUserStore::StoredUser> AuthUserStore::ExportUsers() const {
    auto lock = Lock();
    std::vector<StoredUser> users;
    // The values are given by position and must follow the field order of StoredUser.
    for (const auto& [uid, user] : _users)
        users.push_back({user.Uid, user.Email, user.DisplayName, user.Providers, user.PasswordSalt, user.PasswordHash,
                         user.Disabled, user.ValidSince, user.LastSignIn, user.ExtraClaims});
    return users;
}


// An unknown uid is ignored. The source is not told, so its owner must remove the account there
// too, or the next lookup loads it again.
void AuthUserStore::DeleteUser(const std::string& uid) {
    auto lock = Lock();
    _users.erase(uid);
    // A source that keeps the refresh tokens drops them with its account.
    std::erase_if(_refreshTokens, [&](const auto& entry) { return entry.second.Uid == uid; });
}

// Ignores an unknown uid. Refresh grants are kept, so enabling the account again makes them
// usable.
void AuthUserStore::SetDisabled(const std::string& uid, bool disabled) {
    auto lock = Lock();
    if (User* user = FindLocked(uid)) user->Disabled = disabled;
}

// The added second covers tokens issued within the current one: at 1000 ValidSince becomes 1001,
// so iat 1000 is refused and 1001 passes. AuthorizeLocked applies it to ID tokens as well.
void AuthUserStore::RevokeRefreshTokens(const std::string& uid) {
    auto lock = Lock();
    if (User* user = FindLocked(uid)) user->ValidSince = NowSeconds() + 1;
}

// The claims appear in tokens issued from now on; those already out keep what they were signed
// with.
void AuthUserStore::SetExtraClaims(const std::string& uid, nlohmann::ordered_json claims) {
    auto lock = Lock();
    if (User* user = FindLocked(uid)) user->ExtraClaims = claims.is_object() ? std::move(claims) : nlohmann::ordered_json::object();
}

// Makes the token SignInWithCustomToken reads, valid for an hour. The uid need not exist yet.
// Naming another project gives a token that this store answers with CustomTokenMismatch.
std::string AuthUserStore::CreateCustomToken(const std::string& uid, const std::string& audienceProject) const {
    auto lock = Lock();
    long long now = NowSeconds();
    nlohmann::ordered_json claims = {
        {"iss", "custom-token@" + _options.ProjectId},
        {"aud", (audienceProject.empty() ? _options.ProjectId : audienceProject) + "/custom"},
        {"uid", uid},
        {"iat", now},
        {"exp", now + 3600},
    };
    return _signer.Sign(claims);
}

// Returns the claims as signed and throws on refusal; VerifyIdToken makes the same checks but
// answers with an empty optional.
nlohmann::ordered_json AuthUserStore::VerifyIdTokenClaims(const std::string& idToken) const {
    auto lock = Lock();
    nlohmann::ordered_json claims;
    AuthorizeLocked(idToken, &claims);
    return claims;
}

std::optional<std::string> AuthUserStore::VerifyIdToken(const std::string& idToken) const {
    try {
        // The account found is the one the token's "acct" names.
        auto lock = Lock();
        return AuthorizeLocked(idToken).Uid;
    } catch (const FirebaseException&) {
        return std::nullopt;
    }
}

// Returns a copy without salt, hash or claims, so it stays valid after the lock is released and
// the account changes.
std::optional<AuthUserStore::UserView> AuthUserStore::FindUser(const std::string& uid) const {
    auto lock = Lock();
    const User* user = FindLocked(uid);
    if (!user) return std::nullopt;
    return UserView{user->Uid, user->Email, user->DisplayName, user->Providers, user->Disabled};
}

std::optional<AuthUserStore::UserView> AuthUserStore::FindUserByEmail(const std::string& email) const {
    auto lock = Lock();
    const User* user = FindByEmailLocked(email);
    if (!user) return std::nullopt;
    return UserView{user->Uid, user->Email, user->DisplayName, user->Providers, user->Disabled};
}

std::vector<std::string> AuthUserStore::PasswordResetEmailsSent() const {
    auto lock = Lock();
    return _resetEmails;
}

} // namespace platform::backend
