#include "platform/signin/ScriptedGoogleSignIn.h"

#include "runtime/Threading.h"

#include <algorithm>

namespace platform::signin {

rt::Task<GoogleSignInUser> ScriptedGoogleSignIn::Scripted(const char* call) {
    std::unique_lock lock(_mutex);
    _calls.emplace_back(call);
    switch (_answer) {
    case Answer::Account: return OnWorker(_user, nullptr);
    case Answer::Failure: return OnWorker(std::nullopt, std::make_exception_ptr(GoogleSignInException(_status, _message)));
    case Answer::Cancel: return OnWorker(std::nullopt, nullptr);
    case Answer::NoAnswer: break;
    }
    rt::TaskCompletionSource<GoogleSignInUser> held;
    _held.push_back(held);
    return held.Task();
}

rt::Task<GoogleSignInUser> ScriptedGoogleSignIn::SignIn() { return Scripted("SignIn"); }
rt::Task<GoogleSignInUser> ScriptedGoogleSignIn::SignInSilently() { return Scripted("SignInSilently"); }

void ScriptedGoogleSignIn::SignOut() {
    std::string failure;
    {
        std::lock_guard lock(_mutex);
        _calls.emplace_back("SignOut");
        failure = _signOutFailure;
    }
    if (!failure.empty()) throw GoogleSignInException(GoogleSignInException::kInternalError, failure);
    DevelopmentGoogleSignIn::SignOut();
}

void ScriptedGoogleSignIn::Disconnect() {
    {
        std::lock_guard lock(_mutex);
        _calls.emplace_back("Disconnect");
    }
    DevelopmentGoogleSignIn::Disconnect();
}

void ScriptedGoogleSignIn::SetConfiguration(GoogleSignInConfiguration configuration) {
    {
        std::lock_guard lock(_mutex);
        _calls.emplace_back("SetConfiguration");
    }
    DevelopmentGoogleSignIn::SetConfiguration(std::move(configuration));
}

void ScriptedGoogleSignIn::AnswerAccount(GoogleSignInUser user) {
    std::lock_guard lock(_mutex);
    _answer = Answer::Account;
    _user = std::move(user);
}

void ScriptedGoogleSignIn::AnswerFailure(int status, std::string message) {
    std::lock_guard lock(_mutex);
    _answer = Answer::Failure;
    _status = status;
    _message = std::move(message);
}

void ScriptedGoogleSignIn::AnswerCancel() {
    std::lock_guard lock(_mutex);
    _answer = Answer::Cancel;
}

void ScriptedGoogleSignIn::AnswerNothing() {
    std::lock_guard lock(_mutex);
    _answer = Answer::NoAnswer;
}

void ScriptedGoogleSignIn::FailSignOut(std::string message) {
    std::lock_guard lock(_mutex);
    _signOutFailure = std::move(message);
}

size_t ScriptedGoogleSignIn::ReleaseHeld(GoogleSignInUser user) {
    std::vector<rt::TaskCompletionSource<GoogleSignInUser>> held;
    {
        std::lock_guard lock(_mutex);
        held.swap(_held);
    }
    // Each held sign-in answers on a worker, as an answered one does.
    for (auto& source : held) rt::Pool().Post([source, user]() mutable { source.TrySetResult(user); });
    return held.size();
}

std::vector<std::string> ScriptedGoogleSignIn::Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
}

size_t ScriptedGoogleSignIn::CountOf(const std::string& call) const {
    std::lock_guard lock(_mutex);
    return static_cast<size_t>(std::count(_calls.begin(), _calls.end(), call));
}

} // namespace platform::signin
