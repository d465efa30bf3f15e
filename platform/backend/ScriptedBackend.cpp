/*
 * Answers backend requests in memory with the replies, errors and timing set beforehand. Callable
 * requests go from Call to Deliver, which runs Answer at once, after a delay or on release;
 * identity requests go through Identity to the same Deliver and normally end in _users. Remote
 * configuration is answered at once from stored values. Scripts, call records and lists of held
 * answers share _mutex, which is not recursive, so it is released before handlers, identity work
 * or held answers run. Delayed answers keep a pointer to this object, which must outlive them.
 */
#include "platform/backend/ScriptedBackend.h"

#include "platform/backend/CallableWire.h"
#include "platform/backend/RemoteConfigReply.h"

namespace platform::backend {

namespace {
constexpr const char* kOfflineMessage = "The Internet connection appears to be offline.";
}

ScriptedBackend::ScriptedBackend(AuthUserStore::Options options)
    : ScriptedBackend(IdTokenSigner::WithRandomKey(), std::move(options)) {}

ScriptedBackend::ScriptedBackend(IdTokenSigner signer, AuthUserStore::Options options)
    : _users(std::move(signer), std::move(options)) {}

// --- scripting ------------------------------------------------------------------------------------

void ScriptedBackend::SetHandler(const std::string& name, Handler handler) {
    std::lock_guard lock(_mutex);
    auto& script = _functions[name];
    script.handler = std::move(handler);
    // Answer looks at the raw reply before the handler, so a leftover one would hide the new
    // handler. A failure set for this name stays and still wins until ClearFailure.
    script.rawReply.reset();
}

void ScriptedBackend::SetReply(const std::string& name, nlohmann::ordered_json result) {
    // The lock is left to SetHandler, since taking it here as well would deadlock. The captured
    // result is copied out on each call, so repeated calls get equal replies.
    SetHandler(name, [result = std::move(result)](const nlohmann::ordered_json&, const CallContext&) { return result; });
}

void ScriptedBackend::SetRawReply(const std::string& name, std::string body) {
    std::lock_guard lock(_mutex);
    // The handler stays stored but is passed over until SetHandler or SetReply drops this body.
    _functions[name].rawReply = std::move(body);
}

void ScriptedBackend::SetFailure(const std::string& name, FunctionsErrorCode code, std::string message,
                                 nlohmann::ordered_json details) {
    std::lock_guard lock(_mutex);
    _functions[name].failure.emplace(code, std::move(message), std::move(details));
}

void ScriptedBackend::ClearFailure(const std::string& name) {
    std::lock_guard lock(_mutex);
    // A raw reply or handler set earlier answers again from here on, as SetFailure leaves both in
    // place.
    _functions[name].failure.reset();
}

void ScriptedBackend::SetDelay(const std::string& name, double milliseconds) {
    std::lock_guard lock(_mutex);
    // Read when a call arrives, so calls already waiting keep their old delay.
    _functions[name].delayMs = milliseconds;
}

void ScriptedBackend::SetHold(const std::string& name, bool hold) {
    std::lock_guard lock(_mutex);
    // Turning the hold off affects later calls only; those already held still wait for
    // ReleaseHeld.
    _functions[name].hold = hold;
}

size_t ScriptedBackend::ReleaseHeld(const std::string& name) {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(_mutex);
        // Taking the whole list under the lock means each answer runs once. A call that arrives
        // and is held while these answers run joins the emptied list and waits for the next
        // release.
        held.swap(_functions[name].held);
    }
    // Runs unlocked because each answer ends in Answer, which locks _mutex again, and because code
    // waiting on the task may call back into this object.
    for (auto& answer : held) answer();
    return held.size();
}

size_t ScriptedBackend::HeldCount(const std::string& name) const {
    std::lock_guard lock(_mutex);
    // Looks up with find, since operator[] would add an entry and cannot be used in a const
    // method.
    auto it = _functions.find(name);
    return it == _functions.end() ? 0 : it->second.held.size();
}

std::vector<ScriptedBackend::RecordedCall> ScriptedBackend::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

std::vector<ScriptedBackend::RecordedCall> ScriptedBackend::CallsTo(const std::string& name) const {
    std::lock_guard lock(_mutex);
    std::vector<RecordedCall> calls;
    for (const auto& call : _calls)
        if (call.FunctionName == name) calls.push_back(call);
    return calls;
}

void ScriptedBackend::ClearCalls() {
    std::lock_guard lock(_mutex);
    // Forgets both records, callable and identity; held answers and scripts are left alone.
    _calls.clear();
    _authCalls.clear();
}

void ScriptedBackend::SetOffline(bool offline) {
    std::lock_guard lock(_mutex);
    // Checked on arrival, so requests already delayed or held are still answered normally after
    // the connection is lost.
    _offline = offline;
}

void ScriptedBackend::FailNextAuth(AuthError code, int count) {
    std::lock_guard lock(_mutex);
    // Replaces an earlier order instead of adding to it: a count of 2 followed by a count of 1
    // leaves one failure, with the later code.
    _authFailure = code;
    _authFailuresLeft = count;
}

void ScriptedBackend::FailNextLink(AuthError code, Credential updatedCredential) {
    std::lock_guard lock(_mutex);
    _linkFailure.emplace(code, "This credential is already associated with a different user account.",
                         std::move(updatedCredential));
}

void ScriptedBackend::SetAuthDelay(double milliseconds) {
    std::lock_guard lock(_mutex);
    _authDelayMs = milliseconds;
}

void ScriptedBackend::SetAuthHold(bool hold) {
    std::lock_guard lock(_mutex);
    _authHold = hold;
}

size_t ScriptedBackend::ReleaseHeldAuth() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(_mutex);
        held.swap(_heldAuth);
    }
    // Unlocked for the same reason as in ReleaseHeld: continuations may send new identity
    // requests, which lock _mutex.
    for (auto& answer : held) answer();
    return held.size();
}

std::vector<ScriptedBackend::RecordedAuthCall> ScriptedBackend::AuthCalls() const {
    std::lock_guard lock(_mutex);
    return _authCalls;
}

void ScriptedBackend::SetRemoteConfig(nlohmann::ordered_json values) {
    std::lock_guard lock(_mutex);
    _remoteValues = std::move(values);
}

void ScriptedBackend::SetRemoteConfigThrottledUntil(std::optional<std::chrono::system_clock::time_point> until) {
    std::lock_guard lock(_mutex);
    _throttledUntil = until;
}

void ScriptedBackend::SetRemoteConfigFailure(bool fail) {
    std::lock_guard lock(_mutex);
    _remoteFailure = fail;
}

int ScriptedBackend::RemoteConfigFetchCount() const {
    std::lock_guard lock(_mutex);
    return _remoteFetches;
}

// --- delivery -------------------------------------------------------------------------------------

template <class T>
rt::Task<T> ScriptedBackend::Deliver(double delayMs, bool hold, std::vector<std::function<void()>>* heldList,
                                     std::function<T()> work) {
    rt::TaskCompletionSource<T> source;
    // The work runs inside the answer, not before it, so a delayed or held request sees the state
    // at the time of its answer.
    std::function<void()> answer = [source, work = std::move(work)]() mutable { source.TrySetFromCall(work); };
    // A hold takes precedence over a delay: a held answer gets no timer and ignores delayMs. The
    // lock is taken here, so callers must not hold _mutex.
    if (hold) {
        std::lock_guard lock(_mutex);
        heldList->push_back(std::move(answer));
    } else if (delayMs > 0) {
        rt::Forget(rt::Delay(delayMs).ContinueWith([answer](rt::Task<>) mutable { answer(); }), "ScriptedBackend.Deliver");
    } else {
        // Without hold or delay the work has finished before the task is returned, on the caller's
        // own thread.
        answer();
    }
    return source.Task();
}

// Common path of the identity requests: records the request, decides under the lock whether it
// must fail, and hands either the real work or a throwing substitute to Deliver. A forced failure
// therefore obeys the same delay and hold as a success, and _users is not touched by it.
template <class T>
rt::Task<T> ScriptedBackend::Identity(const char* operation, std::string provider, std::function<T()> work) {
    double delay;
    bool hold;
    AuthError forced = AuthError::None;
    {
        std::lock_guard lock(_mutex);
        _authCalls.push_back(RecordedAuthCall{operation, std::move(provider)});
        // Being offline is tested first, so requests refused for that reason do not use up the
        // count from FailNextAuth. With a count of 2, the next two online requests fail and the
        // third goes through.
        if (_offline) forced = AuthError::NetworkRequestFailed;
        else if (_authFailuresLeft > 0) {
            --_authFailuresLeft;
            forced = _authFailure;
        }
        delay = _authDelayMs;
        hold = _authHold;
    }
    // Covers both a lost connection and a NetworkRequestFailed ordered through FailNextAuth, so
    // the two give the same message.
    if (forced == AuthError::NetworkRequestFailed)
        work = [] () -> T {
            throw FirebaseException(AuthError::NetworkRequestFailed,
                                    "A network error (such as timeout, interrupted connection or unreachable host) has occurred.");
        };
    else if (forced != AuthError::None)
        work = [forced]() -> T { throw FirebaseException(forced, "The request was refused by the backend."); };
    return Deliver<T>(delay, hold, &_heldAuth, std::move(work));
}

// --- identity -------------------------------------------------------------------------------------

rt::Task<ScriptedBackend::Account> ScriptedBackend::SignUp(std::string email, std::string password) {
    return Identity<Account>("SignUp", "password", [this, email, password] { return _users.SignUp(email, password); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::SignInWithCredential(Credential credential) {
    auto provider = credential.Provider();
    return Identity<Account>("SignInWithCredential", provider,
                             [this, credential] { return _users.SignInWithCredential(credential); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::SignInWithCustomToken(std::string token) {
    return Identity<Account>("SignInWithCustomToken", "custom",
                             [this, token] { return _users.SignInWithCustomToken(token); });
}

rt::Task<std::vector<std::string>> ScriptedBackend::FetchProviders(std::string email) {
    return Identity<std::vector<std::string>>("FetchProviders", "", [this, email] { return _users.FetchProviders(email); });
}

rt::Task<void> ScriptedBackend::SendPasswordResetEmail(std::string email) {
    return Identity<void>("SendPasswordResetEmail", "", [this, email] { _users.SendPasswordResetEmail(email); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::RefreshIdToken(std::string refreshToken) {
    return Identity<Account>("RefreshIdToken", "", [this, refreshToken] { return _users.RefreshIdToken(refreshToken); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::Lookup(std::string idToken) {
    return Identity<Account>("Lookup", "", [this, idToken] { return _users.Lookup(idToken); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::Link(std::string idToken, Credential credential) {
    auto provider = credential.Provider();
    std::optional<FirebaseAccountLinkException> failure;
    {
        std::lock_guard lock(_mutex);
        // Swapping with an empty optional takes the failure out, so it serves a single Link. The
        // lock ends with this block because Identity takes it again.
        failure.swap(_linkFailure);
    }
    if (failure)
        return Identity<Account>("Link", provider, [failure = *failure]() -> Account { throw failure; });
    return Identity<Account>("Link", provider, [this, idToken, credential] { return _users.Link(idToken, credential); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::Unlink(std::string idToken, std::string providerId) {
    return Identity<Account>("Unlink", providerId, [this, idToken, providerId] { return _users.Unlink(idToken, providerId); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::Reauthenticate(std::string uid, Credential credential) {
    auto provider = credential.Provider();
    return Identity<Account>("Reauthenticate", provider,
                             [this, uid, credential] { return _users.Reauthenticate(uid, credential); });
}

rt::Task<ScriptedBackend::Account> ScriptedBackend::UpdateEmail(std::string idToken, std::string email) {
    return Identity<Account>("UpdateEmail", "", [this, idToken, email] { return _users.UpdateEmail(idToken, email); });
}

// --- callable functions ---------------------------------------------------------------------------

rt::Task<ScriptedBackend::CallableReply> ScriptedBackend::Call(CallableRequest request) {
    // Data starts as null and stays so if decoding fails, which leaves the raw body in the record
    // for inspection.
    RecordedCall record{request.FunctionName, request.Body, nullptr, std::nullopt, request.IdToken.has_value()};
    bool decoded = true;
    try {
        record.Data = CallableWire::DecodeRequest(request.Body);
    } catch (const FunctionsException&) {
        decoded = false;
    }
    CallContext context{request.FunctionName, std::nullopt, nullptr};
    // A bad token is only noted here, so the call is still recorded, without a Uid but with
    // HadIdToken true, and the error goes out with the usual delay or hold.
    bool badToken = false;
    if (request.IdToken) {
        try {
            context.TokenClaims = _users.VerifyIdTokenClaims(*request.IdToken);
            context.Uid = context.TokenClaims.value("acct", std::string());
        } catch (const FirebaseException&) {
            badToken = true;
        }
    }
    record.Uid = context.Uid;

    double delay = 0;
    bool hold = false;
    bool offline;
    std::vector<std::function<void()>>* heldList;
    {
        std::lock_guard lock(_mutex);
        // Recorded before the offline check, so calls that fail for lack of a connection show up
        // in Calls too.
        _calls.push_back(record);
        offline = _offline;
        auto& script = _functions[request.FunctionName];
        delay = script.delayMs;
        hold = script.hold;
        // The pointer is used after the lock is released; it stays valid because entries are not
        // erased from _functions.
        heldList = &script.held; // std::map nodes do not move
    }
    // Fails at once, whatever delay or hold is set, and as a failed task instead of an encoded
    // reply.
    if (offline)
        return rt::FromException<CallableReply>(rt::IOException(kOfflineMessage));

    auto name = request.FunctionName;
    auto data = record.Data;
    // Delay and hold were fixed on arrival, but Answer reads the script only when this runs. A
    // test can hold a call, then set its reply or failure, and release it to get the new answer.
    return Deliver<CallableReply>(delay, hold, heldList, [this, name, data, decoded, context, badToken] {
        // Comes before the check for an undecodable body, so a request with both problems is
        // answered Unauthenticated.
        if (badToken)
            return CallableReply{CallableWire::EncodeError(FunctionsErrorCode::Unauthenticated, "Unauthenticated")};
        return CallableReply{Answer(name, data, decoded, context)};
    });
}

// Picks the first that applies: undecodable request, forced failure, raw reply, handler, and
// NotFound when nothing is set. Handler errors become encoded replies, so the caller sees them in
// the body and not as a failed task.
std::string ScriptedBackend::Answer(const std::string& name, const nlohmann::ordered_json& data, bool decoded,
                                    const CallContext& context) {
    if (!decoded) return CallableWire::EncodeError(FunctionsErrorCode::InvalidArgument, "Bad Request");
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        auto& script = _functions[name];
        if (script.failure)
            return CallableWire::EncodeError(script.failure->ErrorCode(), script.failure->Message(),
                                             script.failure->Details());
        if (script.rawReply) return *script.rawReply;
        // Copied so that it can run without the lock; a handler may then script this backend or
        // even replace itself.
        handler = script.handler;
    }
    if (!handler) return CallableWire::EncodeError(FunctionsErrorCode::NotFound, "NOT_FOUND");
    try {
        return CallableWire::EncodeResult(handler(data, context));
    } catch (const FunctionsException& e) {
        return CallableWire::EncodeError(e.ErrorCode(), e.Message(), e.Details());
    } catch (...) {
        // A server hides its own failures from callers.
        return CallableWire::EncodeError(FunctionsErrorCode::Internal, "INTERNAL");
    }
}

// --- remote configuration -------------------------------------------------------------------------

rt::Task<ScriptedBackend::RemoteConfigReply> ScriptedBackend::FetchRemoteConfig() {
    std::lock_guard lock(_mutex);
    // Counted before the failure checks, so refused fetches are included.
    ++_remoteFetches;
    if (_offline || _remoteFailure)
        return rt::FromException<RemoteConfigReply>(rt::IOException("the configuration could not be fetched"));
    RemoteConfigReply reply;
    // Only the presence of a time matters; it is not compared with the clock. Throttling lasts
    // until the setter is given nullopt, and meanwhile the stored values are not sent.
    if (_throttledUntil) {
        reply.ThrottledUntil = _throttledUntil;
    } else {
        reply.Values = _remoteValues;
    }
    return rt::FromResult(std::move(reply));
}

} // namespace platform::backend
