/*
 * Keeps the profile and tokens of a signed-in account and runs the account operations against the
 * backend. Most operations go through WithToken, which gets an id token from TokenAsync, sends the
 * request and stores the answer with Apply; re-authentication sends a credential instead and needs
 * no token. The fields are shared between callers and worker threads under _mutex, while
 * _refreshMutex lets one refresh run at a time. The client is held weakly, so it can go away while
 * a request is pending, and each step that needs it locks the pointer again.
 */
#include "platform/backend/FirebaseUser.h"

#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseException.h"

namespace platform::backend {

namespace {
// A token counts as expired this long before its real end, so that it does not run out on the way
// to the backend.
constexpr std::chrono::seconds kRefreshMargin{60};

FirebaseException ClientGone() {
    return FirebaseException(AuthError::Failure, "the authentication client of this user no longer exists");
}

// Tells refusals that make the session unusable from failures that may pass. TokenAsync reports
// the user as invalidated only for these four codes; after any other failure the user stays signed
// in and a later call can try again.
bool EndsTheSession(const FirebaseException& e) {
    switch (static_cast<AuthError>(e.ErrorCode())) {
    case AuthError::UserTokenExpired:
    case AuthError::InvalidUserToken:
    case AuthError::UserNotFound:
    case AuthError::UserDisabled: return true;
    default: return false;
    }
}
} // namespace

FirebaseUser::FirebaseUser(std::weak_ptr<FirebaseAuth> auth, const Account& account,
                           std::chrono::system_clock::time_point now)
    : _auth(std::move(auth)) {
    Apply(account, now);
}

std::string FirebaseUser::UserId() const {
    std::lock_guard lock(_mutex);
    return _uid;
}

std::string FirebaseUser::Email() const {
    std::lock_guard lock(_mutex);
    return _email;
}

std::string FirebaseUser::DisplayName() const {
    std::lock_guard lock(_mutex);
    return _displayName;
}

// Builds the list under one lock, so the account's record and the provider records belong to the
// same state. It reads the fields directly because UserId and the other getters lock the same
// non-recursive mutex.
std::vector<FirebaseUser::UserInfo> FirebaseUser::ProviderData() const {
    std::lock_guard lock(_mutex);
    std::vector<UserInfo> records;
    records.reserve(_providers.size() + 1);
    records.push_back(UserInfo{ProviderId(), _uid, _email, _displayName});
    records.insert(records.end(), _providers.begin(), _providers.end());
    return records;
}

// Takes over an answer in one locked step, so no reader sees a new id token with an old expiry.
// The profile is copied as it comes, but the token fields change only when a new id token is
// present.
void FirebaseUser::Apply(const Account& account, std::chrono::system_clock::time_point now) {
    std::lock_guard lock(_mutex);
    _uid = account.Uid;
    _email = account.Email;
    _displayName = account.DisplayName;
    _providers = account.Providers;
    if (!account.IdToken.empty()) {
        _idToken = account.IdToken;
        // An answer may renew the id token without a new refresh token; the one already held then
        // stays in use.
        if (!account.RefreshToken.empty()) _refreshToken = account.RefreshToken;
        // The lifetime counts from the moment given by the caller: with 3600 seconds the token
        // ends one hour after now.
        _expiresAt = now + std::chrono::seconds(account.ExpiresInSeconds);
    }
}

// Leaves out the id token and its expiry; the refresh token is enough to obtain a new one.
FirebaseUser::Account FirebaseUser::KeptAccount() const {
    std::lock_guard lock(_mutex);
    Account account;
    account.Uid = _uid;
    account.Email = _email;
    account.DisplayName = _displayName;
    account.Providers = _providers;
    account.RefreshToken = _refreshToken;
    return account;
}

std::optional<std::string> FirebaseUser::FreshIdToken(std::chrono::system_clock::time_point now) const {
    std::lock_guard lock(_mutex);
    // The limit itself counts as expired: a token that ends at 12:00:00 is returned at 11:58:59
    // but no longer at 11:59:00.
    if (_idToken.empty() || now + kRefreshMargin >= _expiresAt) return std::nullopt;
    return _idToken;
}

// Answers from the cache if it may, else joins the refresh in flight or starts one. A forced call
// skips the cache but still joins a running refresh. The user must be owned by a shared_ptr, as
// shared_from_this requires.
rt::Task<std::string> FirebaseUser::TokenAsync(bool forceRefresh) {
    auto auth = _auth.lock();
    if (!auth) return rt::Run([]() -> std::string { throw ClientGone(); });
    if (!forceRefresh) {
        // A cached token needs no trip to a worker.
        if (auto token = FreshIdToken(auth->Now())) return rt::FromResult(std::move(*token));
    }
    // One refresh at a time: the backend spends a refresh token by its use, so a second request with the
    // same token would be refused and end the session. Who asks meanwhile waits for the one in flight.
    std::lock_guard refreshing(_refreshMutex);
    if (_refreshing && !_refreshing->IsCompleted()) return *_refreshing;
    std::string refreshToken;
    {
        // Read only after the check above: an earlier refresh completes after its Apply, so the
        // token read here is already the one that replaced the spent one.
        std::lock_guard lock(_mutex);
        refreshToken = _refreshToken;
    }
    // The continuation keeps the user alive until the answer is in, but holds the client weakly so
    // that a pending refresh does not prolong its life.
    auto self = shared_from_this();
    std::weak_ptr<FirebaseAuth> weakAuth = _auth;
    _refreshing = auth->_transport->RefreshIdToken(std::move(refreshToken))
        .ContinueWith(
            [self, weakAuth](rt::Task<Account> answer) {
                Account account;
                try {
                    account = FirebaseAuth::Resolve(answer, "token refresh");
                } catch (const FirebaseException& e) {
                    // The client learns of the ended session before the task fails, so a caller
                    // that sees the failure finds the client already informed. Rethrowing leaves
                    // the exception unchanged.
                    if (EndsTheSession(e))
                        if (auto a = weakAuth.lock()) a->OnUserInvalidated(self.get());
                    throw;
                }
                auto a = weakAuth.lock();
                // New tokens are kept even if the client is gone; the system clock then stands in
                // for the client's clock.
                self->Apply(account, a ? a->Now() : std::chrono::system_clock::now());
                if (a) a->OnUserTokensChanged(self.get());
                return account.IdToken;
            },
            rt::TaskScheduler::ThreadPool);
    return *_refreshing;
}

// Chains three steps: get a token, start op with it, store the answer. The operation name goes to
// Resolve to label a failure.
rt::Task<FirebaseUser::Account> FirebaseUser::WithToken(
    std::string operation, std::function<rt::Task<Account>(IBackendTransport&, std::string)> op) {
    auto self = shared_from_this();
    std::weak_ptr<FirebaseAuth> weakAuth = _auth;
    return TokenAsync(false)
        .ContinueWith(
            [weakAuth, op](rt::Task<std::string> token) -> rt::Task<Account> {
                // Rethrows a failed refresh, so op is not started without a token and the failure
                // reaches the next step as its answer.
                auto idToken = token.GetResult();
                auto a = weakAuth.lock();
                if (!a) throw ClientGone();
                return op(*a->_transport, std::move(idToken));
            },
            rt::TaskScheduler::Inline)
        .ContinueWith(
            [self, weakAuth, operation](rt::Task<Account> answer) {
                auto account = FirebaseAuth::Resolve(answer, operation);
                auto a = weakAuth.lock();
                self->Apply(account, a ? a->Now() : std::chrono::system_clock::now());
                // Only an answer with a new id token is announced; a plain profile change is not.
                if (a && !account.IdToken.empty()) a->OnUserTokensChanged(self.get());
                return account;
            },
            rt::TaskScheduler::ThreadPool);
}

rt::Task<void> FirebaseUser::ReloadAsync() {
    // The last step drops the account but must still call GetResult, or a failed reload would look
    // like a success.
    return WithToken("reload", [](IBackendTransport& t, std::string idToken) { return t.Lookup(std::move(idToken)); })
        .ContinueWith([](rt::Task<Account> answer) { answer.GetResult(); });
}

// Returns this same user, already updated by WithToken when the task completes. The credential is
// captured by copy because the request may start only after a token refresh.
rt::Task<std::shared_ptr<FirebaseUser>> FirebaseUser::LinkWithCredentialAsync(Credential credential) {
    auto self = shared_from_this();
    auto operation = "link of " + credential.Provider();
    return WithToken(operation,
                     [credential](IBackendTransport& t, std::string idToken) { return t.Link(std::move(idToken), credential); })
        .ContinueWith([self](rt::Task<Account> answer) {
            answer.GetResult();
            return self;
        });
}

// Works like the link above: the provider list changes only through the backend's answer, and a
// failure is rethrown by GetResult.
rt::Task<std::shared_ptr<FirebaseUser>> FirebaseUser::UnlinkAsync(std::string providerId) {
    auto self = shared_from_this();
    return WithToken("unlink of " + providerId,
                     [providerId](IBackendTransport& t, std::string idToken) { return t.Unlink(std::move(idToken), providerId); })
        .ContinueWith([self](rt::Task<Account> answer) {
            answer.GetResult();
            return self;
        });
}

rt::Task<void> FirebaseUser::ReauthenticateAsync(Credential credential) {
    auto auth = _auth.lock();
    if (!auth) return rt::Run([] { throw ClientGone(); });
    auto self = shared_from_this();
    std::weak_ptr<FirebaseAuth> weakAuth = _auth;
    // Built before the credential is moved into the request below.
    auto operation = "re-authentication with " + credential.Provider();
    return auth->_transport->Reauthenticate(UserId(), std::move(credential))
        .ContinueWith(
            [self, weakAuth, operation](rt::Task<Account> answer) {
                auto account = FirebaseAuth::Resolve(answer, operation);
                auto a = weakAuth.lock();
                self->Apply(account, a ? a->Now() : std::chrono::system_clock::now());
                if (a) a->OnUserTokensChanged(self.get());
            },
            rt::TaskScheduler::ThreadPool);
}

// The stored address is not touched here; it changes when WithToken applies the answer, so a
// refused change leaves the old one.
rt::Task<void> FirebaseUser::UpdateEmailAsync(std::string email) {
    return WithToken("e-mail change",
                     [email](IBackendTransport& t, std::string idToken) { return t.UpdateEmail(std::move(idToken), email); })
        .ContinueWith([](rt::Task<Account> answer) { answer.GetResult(); });
}

} // namespace platform::backend
