#pragma once
// Backend utilities: lookups of the backend's general error inside failures, web sign-in error codes,
// the offline test of a callable failure, and frame-stepped waits for the connection and for remote
// configuration. Every wait ends: when its condition holds, at its time limit, or when the application
// quits (then with TaskCanceledException "play mode stopped").
#include "engine/RunStatic.h"
#include "platform/backend/FirebaseException.h"
#include "runtime/Enum.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <string>

namespace platform::backend {
class FunctionsException;
}

namespace VantorSDK::Scripts::FirebaseScripts {

class FirebaseManager;
class RemoteConfig;

// What the network wait needs of the connectivity watchdog, which sits above this folder and points
// these hooks at itself at start-up. Each starts every run with a harmless default.
class NetworkHooks {
public:
    NetworkHooks() = delete;
    // The watchdog's last verdict (default: connected).
    static engine::RunStatic<std::function<bool()>> IsConnected;
    // The page a probe fetches (default: the deployment setting "siteToCheck").
    static engine::RunStatic<std::function<std::string()>> SiteToCheck;
};

class FirebaseUtil {
public:
    FirebaseUtil() = delete;

    // What to do with a user whose uid cannot be trusted.
    enum class BadUserIdRecoveryStyle : std::int32_t { NORMAL_SIGN_IN = 0, SIGN_USER_OUT = 1, WARN_USER = 2 };
    enum class FirebaseExceptionErrorCodes : std::int32_t { CredentialNoLongerValid = 18 };

    // The backend's general error: the failure itself, its inner failure, or the first one among the
    // members of an aggregate inner failure. The callable-functions failure is another type.
    static bool TryGetFirebaseException(const std::exception_ptr& e, const platform::backend::FirebaseException*& fe);
    // Only below e: its inner failure, or the first among an aggregate inner failure's members.
    static const platform::backend::FirebaseException* GetFirebaseException(const std::exception_ptr& e);
    // The authentication error number of a web sign-in error text; code is 1 (failure) when unknown.
    static bool WebErrorCodeToFirebaseErrorCode(const std::string& webErrorCode, int& code);
    static bool IsOffline(const platform::backend::FunctionsException& fe);

    // The connection once ready, or after timeoutMs (0 or less: no limit); callers check IsReady().
    static rt::Task<FirebaseManager*> WaitForFirebaseAsync(int timeoutMs);
    static rt::Task<RemoteConfig*> WaitForRemoteConfigAsync(int timeoutMs);
    // Waits one frame at a time while continueWaiting() holds (and the application plays), at most
    // timeoutMs when it is above 0; then getter(). A failure while waiting is logged and ignored.
    template <class T>
    static rt::Task<T> WaitForThingAsync(std::function<bool()> continueWaiting, std::function<T()> getter, int timeoutMs);

    // Returns once the device has network access: at once when it is reachable and the watchdog says
    // connected; otherwise after reachability returns (looked at every 50 ms) and a probe of the
    // watchdog's page succeeds. A failing probe is reported and ends the wait; it never fails.
    static rt::Task<void> WaitForNetworkAccessAsync(std::string source);

    // One main-loop turn; over at once when the application quits.
    static rt::Task<void> NextFrameOrExitAsync();
    // Waits one frame at a time while continueWaiting() holds: true once it no longer does, false when
    // limitMs (above 0) ran out first. Fails with TaskCanceledException "play mode stopped" when the
    // application stops playing.
    static rt::Task<bool> WaitWhileAsync(std::function<bool()> continueWaiting, double limitMs);

private:
    static void LogWaitFailure(const std::string& typeName, const std::exception_ptr& failure);
};

template <class T>
rt::Task<T> FirebaseUtil::WaitForThingAsync(std::function<bool()> continueWaiting, std::function<T()> getter,
                                            int timeoutMs) {
    std::exception_ptr failure;
    try {
        auto wait = WaitWhileAsync(std::move(continueWaiting), timeoutMs > 0 ? timeoutMs : 0);
        co_await wait;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) LogWaitFailure(rt::TypeName<std::remove_pointer_t<T>>().Name, failure);
    co_return getter();
}

} // namespace VantorSDK::Scripts::FirebaseScripts

RT_TYPE_NAME(VantorSDK::Scripts::FirebaseScripts::FirebaseUtil, "VantorSDK.Scripts.FirebaseScripts.FirebaseUtil")
RT_ENUM_NAMES(VantorSDK::Scripts::FirebaseScripts::FirebaseUtil::BadUserIdRecoveryStyle,
              {VantorSDK::Scripts::FirebaseScripts::FirebaseUtil::BadUserIdRecoveryStyle::NORMAL_SIGN_IN, "NORMAL_SIGN_IN"},
              {VantorSDK::Scripts::FirebaseScripts::FirebaseUtil::BadUserIdRecoveryStyle::SIGN_USER_OUT, "SIGN_USER_OUT"},
              {VantorSDK::Scripts::FirebaseScripts::FirebaseUtil::BadUserIdRecoveryStyle::WARN_USER, "WARN_USER"})
