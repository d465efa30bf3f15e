/*
 * Calls a named backend function and delivers its decoded result as a task. CallAsync encodes the
 * argument, adds the id token of the signed-in user if there is one, and passes the request to
 * Send, which starts the transport call and has Decode turn the reply into a result or an
 * exception. A stale token is refreshed first, which puts one more asynchronous step before Send.
 */
#include "platform/backend/HttpsCallableReference.h"

#include "platform/backend/BackendLog.h"
#include "platform/backend/CallableWire.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseFunctions.h"
#include "platform/backend/FirebaseUser.h"
#include "platform/backend/HttpsCallableResult.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"

namespace platform::backend {

namespace {
using CallableRequest = IBackendTransport::CallableRequest;
using CallableReply = IBackendTransport::CallableReply;

// The reply of the backend, or the failure a caller sees: every failure is a FunctionsException.
HttpsCallableResult Decode(const rt::Task<CallableReply>& answer, const std::string& name) {
    // The order of the handlers matters: a FunctionsException keeps its code, while anything else
    // thrown by the call or the decoding becomes Internal with the original as inner exception.
    try {
        CallableReply reply = answer.GetResult();
        return HttpsCallableResult(CallableWire::DecodeReply(reply.Body));
    } catch (const FunctionsException& e) {
        BackendLog::Warning(rt::Format("FirebaseFunctions: '{}' failed with {}", name, rt::EnumToString(e.ErrorCode())));
        throw;
    } catch (...) {
        // The call did not reach the backend (or no answer came back).
        auto failure = std::current_exception();
        BackendLog::Warning("FirebaseFunctions: '" + name + "' could not reach the backend");
        throw FunctionsException(FunctionsErrorCode::Internal, rt::ExceptionMessage(failure), nullptr, failure);
    }
}

rt::Task<HttpsCallableResult> Send(std::shared_ptr<IBackendTransport> transport, CallableRequest request) {
    // Copied first, because the request is moved into the call while the continuation still needs
    // the name for its log lines.
    auto name = request.FunctionName;
    rt::Task<CallableReply> answer;
    try {
        // A transport that throws at once is turned into a failed task, so such failures also pass
        // through Decode.
        answer = transport->Call(std::move(request));
    } catch (...) {
        answer = rt::FromException<CallableReply>(std::current_exception());
    }
    return answer.ContinueWith([name](rt::Task<CallableReply> reply) { return Decode(reply, name); },
                               rt::TaskScheduler::ThreadPool);
}
} // namespace

HttpsCallableReference::HttpsCallableReference(std::weak_ptr<FirebaseFunctions> functions, std::string name)
    : _functions(std::move(functions)), _name(std::move(name)) {}

// Without an argument the data is a JSON null.
rt::Task<HttpsCallableResult> HttpsCallableReference::CallAsync() const { return CallAsync(nullptr); }

rt::Task<HttpsCallableResult> HttpsCallableReference::CallAsync(const nlohmann::ordered_json& data) const {
    auto functions = _functions.lock();
    if (!functions)
        return rt::Run([]() -> HttpsCallableResult {
            throw FunctionsException(FunctionsErrorCode::Internal, "the functions client no longer exists");
        });
    CallableRequest request;
    request.FunctionName = _name;
    try {
        // Encoded before the method returns, so the caller's data need not outlive the call. An
        // encoding failure is delivered through the task and nothing is sent.
        request.Body = CallableWire::EncodeRequest(data);
    } catch (...) {
        auto failure = std::current_exception();
        return rt::Run([failure]() -> HttpsCallableResult { std::rethrow_exception(failure); });
    }
    BackendLog::Info("FirebaseFunctions: calling '" + _name + "'");

    // Shared ownership keeps the transport usable until the reply, even if the functions client
    // goes away.
    auto transport = functions->_transport;
    auto auth = functions->_auth.lock();
    // No authentication client or no signed-in user is no error: the request then goes out without
    // an id token.
    auto user = auth ? auth->CurrentUser() : nullptr;
    if (!user) return Send(transport, std::move(request));
    if (auto token = user->FreshIdToken(auth->Now())) {
        request.IdToken = std::move(*token);
        return Send(transport, std::move(request));
    }
    // The cached token has expired: refresh it first; a refusal sends the call without one.
    auto name = _name;
    // Runs inline because it only starts the next call. The lambda is mutable so that the captured
    // request can be changed and then moved into Send.
    return user->TokenAsync(false).ContinueWith(
        [transport, request, name](rt::Task<std::string> token) mutable {
            if (token.IsCompletedSuccessfully()) {
                request.IdToken = token.GetResult();
            } else {
                token.Exception();
                BackendLog::Warning("FirebaseFunctions: '" + name + "' goes without an id token, the refresh failed");
            }
            return Send(transport, std::move(request));
        },
        rt::TaskScheduler::Inline);
}

} // namespace platform::backend
