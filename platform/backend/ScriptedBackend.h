#pragma once
// The backend of the tests: callable functions answered by per-function handlers, forced failures,
// delays on the engine's clock (rt::Timers()), calls held until released (or never), a lost connection,
// a record of every call with its request; a believable identity service (AuthUserStore) and a remote
// configuration with throttling and failures.
#include "platform/backend/AuthUserStore.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FunctionsException.h"
#include "platform/backend/IBackendTransport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

class ScriptedBackend : public IBackendTransport {
public:
    struct CallContext {
        std::string FunctionName;
        std::optional<std::string> Uid;        // from a valid id token
        nlohmann::ordered_json TokenClaims;    // the id token's checked claims (null without one)
    };
    // Returns the result; throws FunctionsException to answer with that error.
    using Handler = std::function<nlohmann::ordered_json(const nlohmann::ordered_json& data, const CallContext& context)>;

    struct RecordedCall {
        std::string FunctionName;
        std::string Body;                  // the request text as it arrived
        nlohmann::ordered_json Data;       // its decoded "data" (null when it could not be decoded)
        std::optional<std::string> Uid;    // the caller, from a valid id token
        bool HadIdToken = false;
    };
    struct RecordedAuthCall {
        std::string Operation; // "SignUp", "SignInWithCredential", ...
        std::string Provider;  // the credential's provider, when there is one
    };

    explicit ScriptedBackend(AuthUserStore::Options options = {});
    ScriptedBackend(IdTokenSigner signer, AuthUserStore::Options options);

    AuthUserStore& Users() { return _users; }

    // --- callable functions (by function name) ---
    void SetHandler(const std::string& name, Handler handler);
    void SetReply(const std::string& name, nlohmann::ordered_json result);
    // The exact reply body, for replies that are not well formed.
    void SetRawReply(const std::string& name, std::string body);
    // Every call answers with this error until cleared.
    void SetFailure(const std::string& name, FunctionsErrorCode code, std::string message,
                    nlohmann::ordered_json details = nullptr);
    void ClearFailure(const std::string& name);
    void SetDelay(const std::string& name, double milliseconds);
    // Held calls are recorded on arrival and answered only by ReleaseHeld: never, unless released.
    void SetHold(const std::string& name, bool hold);
    size_t ReleaseHeld(const std::string& name);
    size_t HeldCount(const std::string& name) const;
    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsTo(const std::string& name) const;
    void ClearCalls();

    // Nothing reaches the backend: calls fail as on a lost connection, identity requests with
    // NetworkRequestFailed, configuration fetches with an error.
    void SetOffline(bool offline);

    // --- identity service ---
    // The next count identity requests fail with this code.
    void FailNextAuth(AuthError code, int count = 1);
    // The next link fails with FirebaseAccountLinkException: this code and the updated credential.
    void FailNextLink(AuthError code, Credential updatedCredential);
    void SetAuthDelay(double milliseconds);
    void SetAuthHold(bool hold);
    size_t ReleaseHeldAuth();
    std::vector<RecordedAuthCall> AuthCalls() const;

    // --- remote configuration ---
    void SetRemoteConfig(nlohmann::ordered_json values);
    void SetRemoteConfigThrottledUntil(std::optional<std::chrono::system_clock::time_point> until);
    void SetRemoteConfigFailure(bool fail);
    int RemoteConfigFetchCount() const;

    // --- IBackendTransport ---
    rt::Task<Account> SignUp(std::string email, std::string password) override;
    rt::Task<Account> SignInWithCredential(Credential credential) override;
    rt::Task<Account> SignInWithCustomToken(std::string token) override;
    rt::Task<std::vector<std::string>> FetchProviders(std::string email) override;
    rt::Task<void> SendPasswordResetEmail(std::string email) override;
    rt::Task<Account> RefreshIdToken(std::string refreshToken) override;
    rt::Task<Account> Lookup(std::string idToken) override;
    rt::Task<Account> Link(std::string idToken, Credential credential) override;
    rt::Task<Account> Unlink(std::string idToken, std::string providerId) override;
    rt::Task<Account> Reauthenticate(std::string uid, Credential credential) override;
    rt::Task<Account> UpdateEmail(std::string idToken, std::string email) override;
    rt::Task<CallableReply> Call(CallableRequest request) override;
    rt::Task<RemoteConfigReply> FetchRemoteConfig() override;

private:
    struct FunctionScript {
        Handler handler;
        std::optional<std::string> rawReply;
        std::optional<FunctionsException> failure;
        double delayMs = 0;
        bool hold = false;
        std::vector<std::function<void()>> held;
    };

    // Runs work now, after the delay, or when released; the task carries its value or failure.
    template <class T>
    rt::Task<T> Deliver(double delayMs, bool hold, std::vector<std::function<void()>>* heldList,
                        std::function<T()> work);
    template <class T>
    rt::Task<T> Identity(const char* operation, std::string provider, std::function<T()> work);
    std::string Answer(const std::string& name, const nlohmann::ordered_json& data, bool decoded,
                       const CallContext& context);

    AuthUserStore _users;
    mutable std::mutex _mutex;
    std::map<std::string, FunctionScript> _functions;
    std::vector<RecordedCall> _calls;
    bool _offline = false;

    AuthError _authFailure = AuthError::None;
    int _authFailuresLeft = 0;
    std::optional<FirebaseAccountLinkException> _linkFailure;
    double _authDelayMs = 0;
    bool _authHold = false;
    std::vector<std::function<void()>> _heldAuth;
    std::vector<RecordedAuthCall> _authCalls;

    nlohmann::ordered_json _remoteValues = nlohmann::ordered_json::object();
    std::optional<std::chrono::system_clock::time_point> _throttledUntil;
    bool _remoteFailure = false;
    int _remoteFetches = 0;
};

} // namespace platform::backend
