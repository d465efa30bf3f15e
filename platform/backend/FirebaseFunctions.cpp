/*
 * Finds an app's callable-functions client and makes named references from it. Without a default
 * app DefaultInstance answers null, while GetInstance throws on a null app.
 */
#include "platform/backend/FirebaseFunctions.h"

#include "platform/backend/FirebaseApp.h"

namespace platform::backend {

// The client holds auth weakly, so it does not keep it alive.
FirebaseFunctions::FirebaseFunctions(std::shared_ptr<IBackendTransport> transport, std::shared_ptr<FirebaseAuth> auth)
    : _transport(std::move(transport)), _auth(auth) {}

std::shared_ptr<FirebaseFunctions> FirebaseFunctions::DefaultInstance() {
    auto app = FirebaseApp::DefaultInstance();
    return app ? app->Functions() : nullptr;
}

std::shared_ptr<FirebaseFunctions> FirebaseFunctions::GetInstance(const std::shared_ptr<FirebaseApp>& app) {
    if (!app) throw rt::ArgumentNullException("app");
    return app->Functions();
}

HttpsCallableReference FirebaseFunctions::GetHttpsCallable(std::string name) {
    // The reference gets a weak pointer and does not keep this client alive either.
    return HttpsCallableReference(weak_from_this(), std::move(name));
}

} // namespace platform::backend
