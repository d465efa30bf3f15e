#pragma once
// The callable-functions client of an app. Calls carry the signed-in user's id token.
#include "platform/backend/HttpsCallableReference.h"
#include "platform/backend/IBackendTransport.h"

#include <memory>
#include <string>

namespace platform::backend {

class FirebaseApp;
class FirebaseAuth;

class FirebaseFunctions : public std::enable_shared_from_this<FirebaseFunctions> {
public:
    FirebaseFunctions(std::shared_ptr<IBackendTransport> transport, std::shared_ptr<FirebaseAuth> auth);

    // The client of the default app; null while there is no default app.
    static std::shared_ptr<FirebaseFunctions> DefaultInstance();
    static std::shared_ptr<FirebaseFunctions> GetInstance(const std::shared_ptr<FirebaseApp>& app);

    HttpsCallableReference GetHttpsCallable(std::string name);

private:
    friend class HttpsCallableReference;

    std::shared_ptr<IBackendTransport> _transport;
    std::weak_ptr<FirebaseAuth> _auth;
};

} // namespace platform::backend
