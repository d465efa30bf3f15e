#pragma once
// The authentication client of an app: the current user, sign-up and sign-in (e-mail/password,
// provider credentials, custom tokens), provider lookup by e-mail, password-reset e-mails, sign-out,
// and the state-changed and id-token-changed events.
//
// Threads: every task completes on a worker thread (rt::Pool()), as the SDK's do; continue with
// rt::TaskScheduler::MainThread to come back. The events are raised on the main thread (through the
// main-thread queue) in the order the changes happened, each with the state it left; a new listener is
// told the current state once, at the start of the next frame.
// Failures are FirebaseException with an AuthError code.
//
// With the app's SignInFile, the signed-in account is kept there (every sign-in and token change, cleared
// on sign-out or when the backend ends the session), and the client starts signed in as the account kept
// there: the first id token it needs comes from the kept refresh token.
#include "platform/backend/Credential.h"
#include "platform/backend/IBackendTransport.h"
#include "platform/backend/KeptSignIn.h"
#include "runtime/Event.h"
#include "runtime/Task.h"

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::backend {

class FirebaseApp;
class FirebaseUser;

class FirebaseAuth : public std::enable_shared_from_this<FirebaseAuth> {
public:
    // The state a change left: who was signed in just after it (null: nobody). Changes reach listeners in
    // the order they happened, each with its own state, whatever the state is by the time it is handled.
    struct EventArgs {
        std::shared_ptr<FirebaseUser> User;
    };
    using Handler = rt::Delegate<FirebaseAuth*, const EventArgs&>;

    class AuthEvent {
    public:
        AuthEvent(const AuthEvent&) = delete;
        AuthEvent& operator=(const AuthEvent&) = delete;

        void Add(Handler handler);
        void Remove(const Handler& handler) { _event.Remove(handler); }
        AuthEvent& operator+=(Handler handler) {
            Add(std::move(handler));
            return *this;
        }
        AuthEvent& operator-=(const Handler& handler) {
            Remove(handler);
            return *this;
        }
        size_t Count() const { return _event.Count(); }

    private:
        friend class FirebaseAuth;
        explicit AuthEvent(FirebaseAuth* owner) : _owner(owner) {}
        // Called under the client's lock, so that the posts keep the order of the changes.
        void PostRaise(std::shared_ptr<FirebaseUser> state);

        FirebaseAuth* _owner;
        rt::Event<FirebaseAuth*, const EventArgs&> _event;
    };

    explicit FirebaseAuth(const std::shared_ptr<FirebaseApp>& app);
    FirebaseAuth(const FirebaseAuth&) = delete;
    FirebaseAuth& operator=(const FirebaseAuth&) = delete;

    // The client of the default app; null while there is no default app.
    static std::shared_ptr<FirebaseAuth> DefaultInstance();
    static std::shared_ptr<FirebaseAuth> GetAuth(const std::shared_ptr<FirebaseApp>& app);
    std::shared_ptr<FirebaseApp> App() const { return _app.lock(); }

    // The client's clock (the app's).
    std::chrono::system_clock::time_point Now() const;
    // Null while nobody is signed in.
    std::shared_ptr<FirebaseUser> CurrentUser() const;

    rt::Task<std::shared_ptr<FirebaseUser>> CreateUserWithEmailAndPasswordAsync(std::string email, std::string password);
    rt::Task<std::shared_ptr<FirebaseUser>> SignInWithEmailAndPasswordAsync(std::string email, std::string password);
    rt::Task<std::shared_ptr<FirebaseUser>> SignInWithCredentialAsync(Credential credential);
    rt::Task<std::shared_ptr<FirebaseUser>> SignInWithCustomTokenAsync(std::string token);
    // The sign-in methods of an address ("password", "google.com", ...); empty for an unknown one.
    rt::Task<std::vector<std::string>> FetchProvidersForEmailAsync(std::string email);
    rt::Task<void> SendPasswordResetEmailAsync(std::string email);
    void SignOut();

    AuthEvent StateChanged{this};
    AuthEvent IdTokenChanged{this};

private:
    friend class FirebaseApp;
    friend class FirebaseUser;
    using Account = IBackendTransport::Account;

    // The account kept by an earlier run becomes the current user (once, as the app makes the client).
    void RestoreSignIn();
    // What is kept follows the current user; under the mutex, so that the file follows the changes' order.
    void KeepLocked();

    // The answer of a transport task; failures that are not the identity service's own become
    // NetworkRequestFailed. Failures are logged with their code.
    template <class T>
    static T Resolve(const rt::Task<T>& task, const std::string& operation);
    rt::Task<std::shared_ptr<FirebaseUser>> SignIn(std::string operation, rt::Task<Account> request);
    std::shared_ptr<FirebaseUser> AdoptSignIn(const Account& account);
    // Called by a user whose tokens changed, or whose refresh was refused for good.
    void OnUserTokensChanged(const FirebaseUser* user);
    void OnUserInvalidated(const FirebaseUser* user);

    std::weak_ptr<FirebaseApp> _app;
    std::shared_ptr<IBackendTransport> _transport;
    std::function<std::chrono::system_clock::time_point()> _clock;
    mutable std::mutex _mutex;
    std::shared_ptr<FirebaseUser> _current;
    KeptSignIn _kept;
};

} // namespace platform::backend
