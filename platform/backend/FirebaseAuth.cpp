/*
 * Keeps the signed-in user of an app and turns the transport's answers into changes of that user.
 * A sign-in goes from a public method through SignIn to a worker continuation, where Resolve
 * unwraps the answer and AdoptSignIn makes it current. Later changes update the user, the kept
 * file and the event queue under one hold of the mutex, so all three follow the same order. A user
 * reports its own token changes and refused refreshes back here, and they count only while it is
 * still the current one.
 */
#include "platform/backend/FirebaseAuth.h"

#include "platform/backend/BackendLog.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/Text.h"

namespace platform::backend {

// --- events ---------------------------------------------------------------------------------------

void FirebaseAuth::AuthEvent::Add(Handler handler) {
    // An empty handler is neither subscribed nor scheduled, so the deferred call below never has
    // to invoke one.
    if (!handler) return;
    _event.Add(handler);
    // The weak pointer guards self too: the event is a member of the client, so the raw pointer is
    // valid exactly while the client can be locked. A client destroyed before the next frame is
    // simply skipped.
    std::weak_ptr<FirebaseAuth> weak = _owner->weak_from_this();
    AuthEvent* self = this;
    // A new listener learns the current state once, at the start of the next frame, if it still listens.
    // It is the state of then: a change that reaches the listener before it came with its own state.
    rt::OnNextFrame([weak, self, handler] {
        auto owner = weak.lock();
        if (!owner) return;
        // The list is searched when the frame comes, so a handler removed meanwhile is not found.
        // The return after the first match gives one call for each Add: a handler added twice has
        // two callbacks waiting and gets two calls, not four. It also means the loop never resumes
        // on a list the handler may have changed.
        for (const auto& entry : self->_event.GetInvocationList()) {
            if (entry == handler) {
                handler(owner.get(), EventArgs{owner->CurrentUser()});
                return;
            }
        }
    });
}

// The posted arguments hold a strong reference to the user until the raise has run, even if it has
// been signed out or replaced by then. If the client is gone, the raise is dropped.
void FirebaseAuth::AuthEvent::PostRaise(std::shared_ptr<FirebaseUser> state) {
    std::weak_ptr<FirebaseAuth> weak = _owner->weak_from_this();
    AuthEvent* self = this;
    rt::MainQueue().Post([weak, self, args = EventArgs{std::move(state)}] {
        if (auto owner = weak.lock()) self->_event.Raise(owner.get(), args);
    });
}

// --- client ---------------------------------------------------------------------------------------

FirebaseAuth::FirebaseAuth(const std::shared_ptr<FirebaseApp>& app)
    : _app(app), _transport(app->Transport()), _clock(app->Options().Clock), _kept(app->Options().SignInFile) {}

// Must run after a shared_ptr owns the client, so not from the constructor: until then
// weak_from_this() is empty and the user would have no way back to its client. No event is posted
// here; a listener hears of the restored user through the first call that Add schedules.
void FirebaseAuth::RestoreSignIn() {
    auto account = _kept.Read();
    if (!account) return;
    {
        std::lock_guard lock(_mutex);
        // No id token yet: the first one asked for is refreshed with the kept refresh token.
        _current = std::make_shared<FirebaseUser>(weak_from_this(), *account, Now());
        _current->_refreshToken = account->RefreshToken;
    }
    BackendLog::Info("FirebaseAuth: restored the kept sign-in of uid '" + account->Uid + "'");
}

// Reads _current, so callers change it first. SignOut, for example, empties it and then calls
// this, which clears the file; the other way round would write the account that is just leaving.
void FirebaseAuth::KeepLocked() {
    if (_kept.File().empty()) return;
    if (_current) {
        _kept.Write(_current->KeptAccount());
    } else {
        _kept.Clear();
    }
}

std::shared_ptr<FirebaseAuth> FirebaseAuth::DefaultInstance() {
    auto app = FirebaseApp::DefaultInstance();
    return app ? app->Auth() : nullptr;
}

std::shared_ptr<FirebaseAuth> FirebaseAuth::GetAuth(const std::shared_ptr<FirebaseApp>& app) {
    // A null app passed in is the caller's error and throws, while DefaultInstance answers a
    // missing default app with null.
    if (!app) throw rt::ArgumentNullException("app");
    return app->Auth();
}

std::chrono::system_clock::time_point FirebaseAuth::Now() const {
    return _clock ? _clock() : std::chrono::system_clock::now();
}

std::shared_ptr<FirebaseUser> FirebaseAuth::CurrentUser() const {
    std::lock_guard lock(_mutex);
    return _current;
}

// Meant for a finished task, where GetResult returns or rethrows at once. A FirebaseException
// passes through with its code, a cancellation passes through without a log line, and anything
// else is wrapped with the original failure inside. The catch-all must stay last, or it would
// swallow the other two.
template <class T>
T FirebaseAuth::Resolve(const rt::Task<T>& task, const std::string& operation) {
    try {
        return task.GetResult();
    } catch (const FirebaseException& e) {
        BackendLog::Warning(rt::Format("FirebaseAuth: {} failed with error {} ({})", operation, e.ErrorCode(),
                                       rt::EnumToString(static_cast<AuthError>(e.ErrorCode()))));
        throw;
    } catch (const rt::OperationCanceledException&) {
        throw;
    } catch (...) {
        BackendLog::Warning("FirebaseAuth: " + operation + " could not reach the backend");
        throw FirebaseException(AuthError::NetworkRequestFailed,
                                "A network error (such as timeout, interrupted connection or unreachable host) has occurred.",
                                std::current_exception());
    }
}

// The template's body is visible in this source file alone, so other files can link only against
// the result types listed here. Using a further type elsewhere needs another line.
template IBackendTransport::Account FirebaseAuth::Resolve(const rt::Task<IBackendTransport::Account>&, const std::string&);
template std::vector<std::string> FirebaseAuth::Resolve(const rt::Task<std::vector<std::string>>&, const std::string&);
template void FirebaseAuth::Resolve(const rt::Task<void>&, const std::string&);

// The request is already under way when it is passed in. The continuation holds the client
// strongly, so it outlives the request. If Resolve throws, AdoptSignIn is not reached: the
// returned task faults and the current user stays as it was.
rt::Task<std::shared_ptr<FirebaseUser>> FirebaseAuth::SignIn(std::string operation, rt::Task<Account> request) {
    auto self = shared_from_this();
    return request.ContinueWith(
        [self, operation](rt::Task<Account> answer) {
            auto account = Resolve(answer, operation);
            return self->AdoptSignIn(account);
        },
        rt::TaskScheduler::ThreadPool);
}

// Signed in as u1, an answer for u1 updates the existing object, so pointers held elsewhere see
// the new data; an answer for u2 makes a new object, and holders of the old one keep a user that
// is no longer current. Both cases raise both events.
std::shared_ptr<FirebaseUser> FirebaseAuth::AdoptSignIn(const Account& account) {
    std::shared_ptr<FirebaseUser> user;
    {
        std::lock_guard lock(_mutex);
        if (_current && _current->UserId() == account.Uid) {
            _current->Apply(account, Now());
            user = _current;
        } else {
            user = std::make_shared<FirebaseUser>(weak_from_this(), account, Now());
            _current = user;
        }
        KeepLocked();
        StateChanged.PostRaise(user);
        IdTokenChanged.PostRaise(user);
    }
    BackendLog::Info("FirebaseAuth: signed in uid '" + account.Uid + "' with " + account.SignInProvider);
    return user;
}

// The comparison is by object, not by uid. A refresh that ends after its user was signed out or
// replaced must not overwrite the kept file or raise an event for somebody else.
void FirebaseAuth::OnUserTokensChanged(const FirebaseUser* user) {
    bool current;
    {
        std::lock_guard lock(_mutex);
        current = _current.get() == user;
        if (current) {
            KeepLocked();
            IdTokenChanged.PostRaise(_current);
        }
    }
}

// A late refusal for a user who is no longer current is ignored; otherwise it would sign out
// whoever came next.
void FirebaseAuth::OnUserInvalidated(const FirebaseUser* user) {
    bool current;
    {
        std::lock_guard lock(_mutex);
        current = _current.get() == user;
        if (current) {
            _current.reset();
            KeepLocked();
            StateChanged.PostRaise(nullptr);
            IdTokenChanged.PostRaise(nullptr);
        }
    }
    if (!current) return;
    BackendLog::Warning("FirebaseAuth: signed out, the account's credential is no longer valid");
}

rt::Task<std::shared_ptr<FirebaseUser>> FirebaseAuth::CreateUserWithEmailAndPasswordAsync(std::string email,
                                                                                        std::string password) {
    return SignIn("sign-up", _transport->SignUp(std::move(email), std::move(password)));
}

rt::Task<std::shared_ptr<FirebaseUser>> FirebaseAuth::SignInWithEmailAndPasswordAsync(std::string email,
                                                                                    std::string password) {
    return SignIn("sign-in with password",
                  _transport->SignInWithCredential(EmailAuthProvider::GetCredential(std::move(email), std::move(password))));
}

rt::Task<std::shared_ptr<FirebaseUser>> FirebaseAuth::SignInWithCredentialAsync(Credential credential) {
    // The name is taken before the credential is moved into the transport call on the next line.
    auto operation = "sign-in with " + credential.Provider();
    return SignIn(operation, _transport->SignInWithCredential(std::move(credential)));
}

rt::Task<std::shared_ptr<FirebaseUser>> FirebaseAuth::SignInWithCustomTokenAsync(std::string token) {
    return SignIn("sign-in with custom token", _transport->SignInWithCustomToken(std::move(token)));
}

// Needs no hold on the client: Resolve is static and the lookup leaves the current user alone.
rt::Task<std::vector<std::string>> FirebaseAuth::FetchProvidersForEmailAsync(std::string email) {
    return _transport->FetchProviders(std::move(email))
        .ContinueWith([](rt::Task<std::vector<std::string>> answer) { return Resolve(answer, "provider lookup"); },
                      rt::TaskScheduler::ThreadPool);
}

rt::Task<void> FirebaseAuth::SendPasswordResetEmailAsync(std::string email) {
    return _transport->SendPasswordResetEmail(std::move(email))
        .ContinueWith([](rt::Task<void> answer) { Resolve(answer, "password reset"); }, rt::TaskScheduler::ThreadPool);
}

// The swap takes the user out and leaves null in one step, so a second call finds nobody, posts
// nothing and leaves the file alone. Holding the old user in a local keeps it for the log line
// and, if this was the last reference, destroys it after the mutex is released.
void FirebaseAuth::SignOut() {
    std::shared_ptr<FirebaseUser> previous;
    {
        std::lock_guard lock(_mutex);
        previous.swap(_current);
        if (previous) {
            KeepLocked();
            StateChanged.PostRaise(nullptr);
            IdTokenChanged.PostRaise(nullptr);
        }
    }
    if (!previous) return;
    BackendLog::Info("FirebaseAuth: signed out uid '" + previous->UserId() + "'");
}

} // namespace platform::backend
