/*
 * Holds the process-wide default app and builds each app's clients on demand. Create publishes an
 * app that DefaultInstance hands out until it is replaced or reset. The statics share g_mutex,
 * while each app guards its own clients with _mutex, so repeated calls return the same client.
 * Functions depends on Auth, so asking for it first also restores the sign-in.
 */
#include "platform/backend/FirebaseApp.h"

#include "platform/backend/BackendLog.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseFunctions.h"
#include "platform/backend/FirebaseMessaging.h"
#include "platform/backend/FirebaseRemoteConfig.h"

namespace platform::backend {

namespace {
std::mutex g_mutex;
std::shared_ptr<FirebaseApp> g_default;
std::function<DependencyStatus()> g_check;
} // namespace

FirebaseApp::FirebaseApp(std::shared_ptr<IBackendTransport> transport, AppOptions options)
    : _transport(std::move(transport)), _options(std::move(options)) {
    // Tests the member, because the parameter has already been moved from.
    if (!_transport) throw rt::ArgumentNullException("transport");
}

std::shared_ptr<FirebaseApp> FirebaseApp::Create(std::shared_ptr<IBackendTransport> transport, AppOptions options) {
    // Built before the lock is taken, so a null transport throws and leaves the earlier default
    // app in place.
    auto app = std::make_shared<FirebaseApp>(std::move(transport), std::move(options));
    std::lock_guard lock(g_mutex);
    g_default = app;
    BackendLog::Info("FirebaseApp: default app created for project '" + app->_options.ProjectId + "'");
    return app;
}

std::shared_ptr<FirebaseApp> FirebaseApp::DefaultInstance() {
    std::lock_guard lock(g_mutex);
    return g_default;
}

void FirebaseApp::ResetForTesting() {
    std::lock_guard lock(g_mutex);
    g_default.reset();
    g_check = nullptr;
}

rt::Task<DependencyStatus> FirebaseApp::CheckAndFixDependenciesAsync() {
    std::function<DependencyStatus()> check;
    {
        std::lock_guard lock(g_mutex);
        check = g_check;
    }
    // The check was copied under the lock and runs without it, so a slow check does not block the
    // other statics, and replacing it later does not affect a task already started.
    return rt::Run([check] { return check ? check() : DependencyStatus::Available; });
}

void FirebaseApp::SetDependencyCheckForTesting(std::function<DependencyStatus()> check) {
    std::lock_guard lock(g_mutex);
    g_check = std::move(check);
}

std::chrono::system_clock::time_point FirebaseApp::Now() const {
    return _options.Clock ? _options.Clock() : std::chrono::system_clock::now();
}

std::shared_ptr<FirebaseAuth> FirebaseApp::Auth() {
    std::lock_guard lock(_mutex);
    if (!_auth) {
        // shared_from_this needs the app to be owned by a shared_ptr, as Create ensures.
        _auth = std::make_shared<FirebaseAuth>(shared_from_this());
        // Runs once, with _mutex held, so it must not ask this app for a client on the same
        // thread.
        _auth->RestoreSignIn();
    }
    return _auth;
}

std::shared_ptr<FirebaseFunctions> FirebaseApp::Functions() {
    // Fetched before locking: Auth takes the same non-recursive _mutex, so calling it under the
    // lock would deadlock.
    auto auth = Auth();
    std::lock_guard lock(_mutex);
    if (!_functions) _functions = std::make_shared<FirebaseFunctions>(_transport, auth);
    return _functions;
}

std::shared_ptr<FirebaseRemoteConfig> FirebaseApp::RemoteConfig() {
    std::lock_guard lock(_mutex);
    if (!_remoteConfig) _remoteConfig = std::make_shared<FirebaseRemoteConfig>(_transport, _options.Clock);
    return _remoteConfig;
}

std::shared_ptr<FirebaseMessaging> FirebaseApp::Messaging() {
    std::lock_guard lock(_mutex);
    if (!_messaging) _messaging = std::make_shared<FirebaseMessaging>();
    return _messaging;
}

} // namespace platform::backend
