/*
 * Ties one attempt to CredentialHandler's outcome events: Begin subscribes, and whichever outcome
 * comes first drops all five subscriptions through End. The two error events go through Failed,
 * which also runs the attempt's callback.
 */
#include "sdk/Scripts/Account/AuthAttempt.h"

#include "sdk/Scripts/Account/CredentialHandler.h"

namespace VantorSDK::Scripts::Account {

void AuthAttempt::Begin(std::function<void()> onError) {
    // Drops what an unfinished attempt still holds, so its handlers cannot answer for this one.
    End();
    _onError = std::move(onError);
    _listening = true;
    _error0 = CredentialHandler::OnAuthError0->Subscribe(rt::Delegate<>([this] { Failed(); }, "AuthAttempt.OnAuthError"));
    _error1 = CredentialHandler::OnAuthError1->Subscribe(
        rt::Delegate<CredentialHandler::AuthError>([this](CredentialHandler::AuthError) { Failed(); }, "AuthAttempt.OnAuthError1"));
    _complete = CredentialHandler::OnAuthComplete->Subscribe(
        rt::Delegate<std::string>([this](std::string) { End(); }, "AuthAttempt.OnAuthComplete"));
    _linked = CredentialHandler::OnLinkComplete->Subscribe(
        rt::Delegate<std::string>([this](std::string) { End(); }, "AuthAttempt.OnLinkComplete"));
    _reauthenticated = CredentialHandler::OnReauthComplete->Subscribe(rt::Delegate<>([this] { End(); }, "AuthAttempt.OnReauthComplete"));
}

// May be called with nothing subscribed; Begin does so on the first attempt.
void AuthAttempt::End() {
    _listening = false;
    _error0.Reset();
    _error1.Reset();
    _complete.Reset();
    _linked.Reset();
    _reauthenticated.Reset();
}

void AuthAttempt::Failed() {
    // Ended before the sign-out, which may start another attempt.
    auto onError = std::move(_onError);
    End();
    if (onError) onError();
}

} // namespace VantorSDK::Scripts::Account
