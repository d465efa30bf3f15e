#pragma once
// The native side on a host without Android (see IAndroidNative.h).
#include "platform/android/IAndroidNative.h"
#include "runtime/Exceptions.h"

#include <atomic>

namespace platform::android {

class HostAndroidNative : public IAndroidNative {
public:
    JavaObject CurrentActivity() override { return {"com.vantor.player.PlayerActivity", 1}; }
    JavaObject CreateAppStatus(const JavaObject&) override { return {kAppStatusClass, 2}; }
    // Listening starts with the player in the app; a player who leaves meanwhile is told by the host
    // (the local advert SDK's leaving player).
    void StartListening() override { _wentHome = false; }
    void StopListening() override {}
    bool CheckIfUserWentHome() override { return _wentHome; }
    void SetUserWentHome(bool wentHome) { _wentHome = wentHome; }
    int SdkInt() override { throw rt::InvalidOperationException("no Android system on this host"); }
    bool HasPermission(const std::string&) override { return true; }
    void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) override {
        if (callbacks.granted) callbacks.granted(permission);
    }

private:
    std::atomic<bool> _wentHome{false};
};

} // namespace platform::android
