#pragma once
// The way to "the backend": the identity service, the callable functions and remote configuration.
// Implemented by the scripted backend of the tests and by the in-process development backend.
//
// Identity failures are FirebaseException with an AuthError code. A callable call answers with the
// reply body (JSON text: {"result": ...} or {"error": {...}}); a call that does not reach the backend
// fails its task. Tasks may complete on any thread; the SDK clients move their callbacks to workers.
#include "platform/backend/Credential.h"
#include "runtime/Task.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::backend {

class IBackendTransport {
public:
    // One sign-in method of an account: "password" (UserId = the e-mail) or a federated provider
    // (UserId = the account id at that provider).
    struct ProviderRecord {
        std::string ProviderId;
        std::string UserId;
        std::string Email;
        std::string DisplayName;
        friend bool operator==(const ProviderRecord&, const ProviderRecord&) = default;
    };

    // The account as the identity service answers it. Tokens are empty when the answer brings none
    // (a lookup); ExpiresInSeconds is the id token's lifetime from the moment of the answer.
    struct Account {
        std::string Uid;
        std::string Email;
        std::string DisplayName;
        std::vector<ProviderRecord> Providers;
        std::string IdToken;
        std::string RefreshToken;
        long long ExpiresInSeconds = 0;
        std::string SignInProvider;
        bool IsNewUser = false;
    };

    struct CallableRequest {
        std::string FunctionName;
        std::string Body;                   // {"data": ...}
        std::optional<std::string> IdToken; // the caller's id token, when signed in
    };
    struct CallableReply {
        std::string Body;
    };

    // Defined in RemoteConfigReply.h (it carries JSON values).
    struct RemoteConfigReply;

    virtual ~IBackendTransport() = default;

    // --- identity service ---
    virtual rt::Task<Account> SignUp(std::string email, std::string password) = 0;
    // E-mail/password credentials included.
    virtual rt::Task<Account> SignInWithCredential(Credential credential) = 0;
    virtual rt::Task<Account> SignInWithCustomToken(std::string token) = 0;
    virtual rt::Task<std::vector<std::string>> FetchProviders(std::string email) = 0;
    virtual rt::Task<void> SendPasswordResetEmail(std::string email) = 0;
    virtual rt::Task<Account> RefreshIdToken(std::string refreshToken) = 0;
    virtual rt::Task<Account> Lookup(std::string idToken) = 0;
    virtual rt::Task<Account> Link(std::string idToken, Credential credential) = 0;
    virtual rt::Task<Account> Unlink(std::string idToken, std::string providerId) = 0;
    // The credential must belong to the account uid.
    virtual rt::Task<Account> Reauthenticate(std::string uid, Credential credential) = 0;
    virtual rt::Task<Account> UpdateEmail(std::string idToken, std::string email) = 0;

    // --- callable functions ---
    virtual rt::Task<CallableReply> Call(CallableRequest request) = 0;

    // --- remote configuration ---
    virtual rt::Task<RemoteConfigReply> FetchRemoteConfig() = 0;
};

} // namespace platform::backend
