#pragma once
// The native side on a host without Android (see IAndroidNative.h).
#include "platform/android/IAndroidNative.h"
#include "runtime/Exceptions.h"

namespace platform::android {

class HostAndroidNative : public IAndroidNative {
public:
    JavaObject CurrentActivity() override { return {"com.vantor.player.PlayerActivity", 1}; }
    JavaObject CreateAppStatus(const JavaObject&) override { return {kAppStatusClass, 2}; }
    void StartListening() override {}
    void StopListening() override {}
    bool CheckIfUserWentHome() override { return false; }
    int SdkInt() override { throw rt::InvalidOperationException("no Android system on this host"); }
    bool HasPermission(const std::string&) override { return true; }
    void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) override {
        if (callbacks.granted) callbacks.granted(permission);
    }
};

} // namespace platform::android
