#pragma once
// The push-messaging client of an app: the token-registration-on-initialisation flag, the registration
// token, and the token-received and message-received events. Both events are raised on a worker thread
// (rt::Pool()), as the platform's push service delivers them; handlers post to the main thread.
// Registration tokens are secrets of the device: they are never logged.
#include "platform/backend/FirebaseMessage.h"
#include "runtime/Event.h"
#include "runtime/Task.h"

#include <memory>
#include <mutex>
#include <string>

namespace platform::backend {

class FirebaseApp;

class FirebaseMessaging : public std::enable_shared_from_this<FirebaseMessaging> {
public:
    struct TokenReceivedEventArgs {
        std::string Token;
    };
    struct MessageReceivedEventArgs {
        std::shared_ptr<FirebaseMessage> Message;
    };
    using TokenHandler = rt::Delegate<FirebaseMessaging*, const TokenReceivedEventArgs&>;
    using MessageHandler = rt::Delegate<FirebaseMessaging*, const MessageReceivedEventArgs&>;

    FirebaseMessaging() = default;
    FirebaseMessaging(const FirebaseMessaging&) = delete;
    FirebaseMessaging& operator=(const FirebaseMessaging&) = delete;

    // The client of the default app; null while there is no default app.
    static std::shared_ptr<FirebaseMessaging> DefaultInstance();
    static std::shared_ptr<FirebaseMessaging> GetInstance(const std::shared_ptr<FirebaseApp>& app);

    bool TokenRegistrationOnInitEnabled() const;
    // Turning it on registers the device (when it is not yet) and announces the token.
    void SetTokenRegistrationOnInitEnabled(bool enabled);
    // The registration token (registering first when needed), on a worker thread.
    rt::Task<std::string> GetTokenAsync();

    rt::Event<FirebaseMessaging*, const TokenReceivedEventArgs&> TokenReceived;
    rt::Event<FirebaseMessaging*, const MessageReceivedEventArgs&> MessageReceived;

    // --- what the platform's push service does (tests and the development backend) ---
    // Delivers a message: MessageReceived on a worker thread.
    void DeliverMessage(std::shared_ptr<FirebaseMessage> message);
    // Issues a new registration token and announces it.
    void RefreshToken();
    // Token requests fail while set.
    void SetTokenFailureForTesting(bool fail);

private:
    std::string EnsureTokenLocked();
    void AnnounceToken(std::string token);

    mutable std::mutex _mutex;
    bool _registrationOnInit = false;
    bool _tokenFailure = false;
    std::string _token;
};

} // namespace platform::backend
