#pragma once
// Asks the app's native app-status library whether the player left the app for the home screen while
// an advert played. Every native failure is logged and absorbed: listening keeps its previous state,
// and the went-home question then answers true (an unknown state counts as the player having left).
// A service singleton created on first use; the native object is made when the component starts.
#include "platform/android/IAndroidNative.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::Android {

class AppStatusPlugin : public General::Singleton<AppStatusPlugin> {
public:
    // Starts or stops the native listener, calling the native side only on a change.
    void Listen(bool active);
    bool CheckIfUserWentHome();
    bool IsListening() const { return _isListening; }
    bool HasNativePlugin() const { return static_cast<bool>(androidPlugin); }

    void Start() override;

private:
    platform::android::JavaObject currentActivity;
    platform::android::JavaObject androidPlugin;
    bool _isListening = false;
};

} // namespace VantorSDK::Scripts::Android

RT_TYPE_NAME(VantorSDK::Scripts::Android::AppStatusPlugin, "VantorSDK.Scripts.Android.AppStatusPlugin")
