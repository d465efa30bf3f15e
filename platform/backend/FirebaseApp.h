#pragma once
// The SDK's app: the dependency check, the default app instance, and the clients of an app
// (authentication, callable functions, remote configuration, push messaging), all speaking to one
// backend transport.
#include "platform/backend/IBackendTransport.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace platform::backend {

class FirebaseAuth;
class FirebaseFunctions;
class FirebaseRemoteConfig;
class FirebaseMessaging;

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

struct AppOptions {
    std::string ProjectId = "tessary-dev";
    // The client's clock (id token expiry, configuration cache ages); the system clock when empty.
    std::function<std::chrono::system_clock::time_point()> Clock;
    // Where the signed-in account is kept from one run to the next (platform::backend::KeptSignIn); empty:
    // every run starts signed out.
    std::filesystem::path SignInFile;
};

class FirebaseApp : public std::enable_shared_from_this<FirebaseApp> {
public:
    // Makes the default app over a transport (replacing an earlier default app).
    static std::shared_ptr<FirebaseApp> Create(std::shared_ptr<IBackendTransport> transport, AppOptions options = {});
    // Null while no app has been created.
    static std::shared_ptr<FirebaseApp> DefaultInstance();
    // Drops the default app and restores the dependency check (a new engine boot, a new test).
    static void ResetForTesting();

    // Checks the platform's dependencies on a worker thread; Available unless a test said otherwise.
    static rt::Task<DependencyStatus> CheckAndFixDependenciesAsync();
    // The answer of later checks; the function may throw to make the check itself fail.
    static void SetDependencyCheckForTesting(std::function<DependencyStatus()> check);

    const AppOptions& Options() const { return _options; }
    const std::shared_ptr<IBackendTransport>& Transport() const { return _transport; }
    std::chrono::system_clock::time_point Now() const;

    // The clients of this app, made on first use.
    std::shared_ptr<FirebaseAuth> Auth();
    std::shared_ptr<FirebaseFunctions> Functions();
    std::shared_ptr<FirebaseRemoteConfig> RemoteConfig();
    std::shared_ptr<FirebaseMessaging> Messaging();

    FirebaseApp(std::shared_ptr<IBackendTransport> transport, AppOptions options);

private:
    std::shared_ptr<IBackendTransport> _transport;
    AppOptions _options;
    std::mutex _mutex;
    std::shared_ptr<FirebaseAuth> _auth;
    std::shared_ptr<FirebaseFunctions> _functions;
    std::shared_ptr<FirebaseRemoteConfig> _remoteConfig;
    std::shared_ptr<FirebaseMessaging> _messaging;
};

} // namespace platform::backend

RT_ENUM_NAMES(platform::backend::DependencyStatus,
              {platform::backend::DependencyStatus::Available, "Available"},
              {platform::backend::DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
              {platform::backend::DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
              {platform::backend::DependencyStatus::UnavailableMissing, "UnavailableMissing"},
              {platform::backend::DependencyStatus::UnavailablePermission, "UnavailablePermission"},
              {platform::backend::DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
              {platform::backend::DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
              {platform::backend::DependencyStatus::UnavailableOther, "UnavailableOther"})
