#pragma once
// A signed-in account as the authentication client sees it: uid, e-mail, display name, the provider
// records, the id token (refreshed when it has expired or on request), reload, link, unlink,
// re-authentication and e-mail change. Readable from any thread; tasks complete on worker threads.
#include "platform/backend/Credential.h"
#include "platform/backend/IBackendTransport.h"
#include "runtime/Task.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

class FirebaseAuth;

class FirebaseUser : public std::enable_shared_from_this<FirebaseUser> {
public:
    // One provider record: its provider id, the account id there, its e-mail and display name.
    using UserInfo = IBackendTransport::ProviderRecord;

    FirebaseUser(std::weak_ptr<FirebaseAuth> auth, const IBackendTransport::Account& account,
                 std::chrono::system_clock::time_point now);
    FirebaseUser(const FirebaseUser&) = delete;
    FirebaseUser& operator=(const FirebaseUser&) = delete;

    std::string UserId() const;
    std::string Email() const;
    std::string DisplayName() const;
    // The provider of the account itself.
    std::string ProviderId() const { return "firebase"; }
    // The account's own record first ("firebase", the uid, its e-mail and name), then one per sign-in method.
    std::vector<UserInfo> ProviderData() const;

    // The id token: the cached one while it is fresh, else (or when forced) a new one from the backend.
    rt::Task<std::string> TokenAsync(bool forceRefresh);
    // The account's record as the backend has it now (e-mail, name, providers).
    rt::Task<void> ReloadAsync();
    rt::Task<std::shared_ptr<FirebaseUser>> LinkWithCredentialAsync(Credential credential);
    rt::Task<std::shared_ptr<FirebaseUser>> UnlinkAsync(std::string providerId);
    rt::Task<void> ReauthenticateAsync(Credential credential);
    rt::Task<void> UpdateEmailAsync(std::string email);

    // The cached id token when it has not expired (with a minute to spare); nothing otherwise.
    std::optional<std::string> FreshIdToken(std::chrono::system_clock::time_point now) const;

private:
    friend class FirebaseAuth;
    using Account = IBackendTransport::Account;

    // The profile and the refresh token, as the client keeps them between runs.
    Account KeptAccount() const;
    // Takes the profile of an answer, and its tokens when it brings some.
    void Apply(const Account& account, std::chrono::system_clock::time_point now);
    // Runs op(idToken) with a fresh token and applies the answer on a worker.
    rt::Task<Account> WithToken(std::string operation,
                                std::function<rt::Task<Account>(IBackendTransport&, std::string)> op);

    std::weak_ptr<FirebaseAuth> _auth;
    mutable std::mutex _mutex;
    std::string _uid;
    std::string _email;
    std::string _displayName;
    std::vector<UserInfo> _providers;
    std::string _idToken;
    std::string _refreshToken;
    std::chrono::system_clock::time_point _expiresAt;
    // The refresh in flight, which later askers share (guarded by its own mutex, taken before _mutex).
    std::mutex _refreshMutex;
    std::optional<rt::Task<std::string>> _refreshing;
};

} // namespace platform::backend
