/*
 * Holds the registration token and announces tokens and messages to handlers on worker threads.
 * Turning registration on, GetTokenAsync and RefreshToken all obtain the token through
 * EnsureTokenLocked with _mutex held. Announcements are posted after the lock is released. The
 * posted work holds a shared_ptr to the client, so the client must itself be owned by one.
 */
#include "platform/backend/FirebaseMessaging.h"

#include "platform/backend/Base64Url.h"
#include "platform/backend/BackendLog.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/FirebaseException.h"

namespace platform::backend {

std::shared_ptr<FirebaseMessaging> FirebaseMessaging::DefaultInstance() {
    auto app = FirebaseApp::DefaultInstance();
    return app ? app->Messaging() : nullptr;
}

std::shared_ptr<FirebaseMessaging> FirebaseMessaging::GetInstance(const std::shared_ptr<FirebaseApp>& app) {
    if (!app) throw rt::ArgumentNullException("app");
    return app->Messaging();
}

bool FirebaseMessaging::TokenRegistrationOnInitEnabled() const {
    std::lock_guard lock(_mutex);
    return _registrationOnInit;
}

// The caller must hold _mutex. A token is made only while _token is empty, so later calls return
// the same one until RefreshToken clears it.
std::string FirebaseMessaging::EnsureTokenLocked() {
    if (_token.empty()) _token = Base64Url::RandomToken(24) + ":" + Base64Url::RandomToken(96);
    return _token;
}

void FirebaseMessaging::SetTokenRegistrationOnInitEnabled(bool enabled) {
    std::string token;
    {
        std::lock_guard lock(_mutex);
        bool wasOn = _registrationOnInit;
        _registrationOnInit = enabled;
        // The flag is already stored here, so these cases skip just the announcement: turning off,
        // being on already, or a set token failure.
        if (!enabled || wasOn || _tokenFailure) return;
        token = EnsureTokenLocked();
    }
    AnnounceToken(std::move(token));
}

void FirebaseMessaging::AnnounceToken(std::string token) {
    BackendLog::Info("FirebaseMessaging: registration token issued");
    auto self = shared_from_this();
    rt::Pool().Post([self, token = std::move(token)] {
        self->TokenReceived.Raise(self.get(), TokenReceivedEventArgs{token});
    });
}

rt::Task<std::string> FirebaseMessaging::GetTokenAsync() {
    auto self = shared_from_this();
    return rt::Run([self] {
        // The failure flag is read when the task runs, and the throw below faults the task instead
        // of reaching the caller of GetTokenAsync.
        std::lock_guard lock(self->_mutex);
        if (self->_tokenFailure)
            throw FirebaseException(AuthError::Failure, "The registration token could not be obtained.");
        return self->EnsureTokenLocked();
    });
}

void FirebaseMessaging::DeliverMessage(std::shared_ptr<FirebaseMessage> message) {
    if (!message) throw rt::ArgumentNullException("message");
    BackendLog::Info("FirebaseMessaging: message delivered");
    auto self = shared_from_this();
    rt::Pool().Post([self, message] { self->MessageReceived.Raise(self.get(), MessageReceivedEventArgs{message}); });
}

void FirebaseMessaging::RefreshToken() {
    std::string token;
    {
        std::lock_guard lock(_mutex);
        // Clearing forces a new token; doing both under one lock keeps other threads from seeing
        // the empty one.
        _token.clear();
        token = EnsureTokenLocked();
    }
    AnnounceToken(std::move(token));
}

void FirebaseMessaging::SetTokenFailureForTesting(bool fail) {
    std::lock_guard lock(_mutex);
    _tokenFailure = fail;
}

} // namespace platform::backend
