#pragma once
// The native side of the app's Android part, as the system calls it through the Java bridge: the
// player's activity, the app-status library (com.vantor.appstatuslibrary.AppStatusClass: created with
// the activity, then static start, stop and went-home calls), the platform's API level, runtime
// permissions, the package manager (launch intents of installed packages, VIEW intents for an address,
// starting one) and the app's launch-intent utility (com.vantor.util.LaunchIntentHelper). Every call may
// fail (it throws, as the bridge raises Java exceptions). Main thread only.
//
// Implementations: HostAndroidNative (this host, which has no Android system: the app-status library
// works in-process and never sees the user leave; the API level is unknown; every permission is
// granted; the installed packages are the development settings' and a started one is only recorded;
// the app was launched with the extras its host was given, none by default; the default) and ScriptedAndroidNative (test controls). AndroidNative reaches whichever is
// installed.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace platform::android {

// A handle to a Java object: its class and an identity (0: none).
struct JavaObject {
    std::string className;
    long id = 0;
    explicit operator bool() const { return id != 0; }
};

// The utility's callback interface, com.vantor.util.LaunchIntentHelper$Callback.
class ILaunchIntentCallback {
public:
    virtual ~ILaunchIntentCallback() = default;
    virtual void Add(const std::string& key, const std::string& value) = 0;
};

// The extras of an intent, in the order the utility reports them.
using IntentExtras = std::vector<std::pair<std::string, std::string>>;

class IAndroidNative {
public:
    static constexpr const char* kAppStatusClass = "com.vantor.appstatuslibrary.AppStatusClass";

    virtual ~IAndroidNative() = default;

    // The engine player class's static currentActivity.
    virtual JavaObject CurrentActivity() = 0;
    // A new AppStatusClass for the activity.
    virtual JavaObject CreateAppStatus(const JavaObject& activity) = 0;
    // The class's static methods.
    virtual void StartListening() = 0;
    virtual void StopListening() = 0;
    virtual bool CheckIfUserWentHome() = 0;

    // android.os.Build$VERSION.SDK_INT.
    virtual int SdkInt() = 0;

    struct PermissionCallbacks {
        std::function<void(const std::string&)> granted;
        std::function<void(const std::string&)> denied;
        std::function<void(const std::string&)> deniedAndDontAskAgain;
    };
    virtual bool HasPermission(const std::string& permission) = 0;
    // Asks the player; the platform later calls one of the callbacks on the main thread.
    virtual void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) = 0;

    // The activity's package manager: getLaunchIntentForPackage, none when the package is not installed.
    virtual JavaObject GetLaunchIntentForPackage(const JavaObject& activity, const std::string& packageName) = 0;
    // new Intent("android.intent.action.VIEW", Uri.parse(url)), restricted with setPackage(packageName)
    // when the name is not empty.
    virtual JavaObject CreateViewIntent(const std::string& url, const std::string& packageName) = 0;
    // activity.startActivity(intent); an intent the platform did not make fails, and so does one
    // restricted to a package the device does not hold.
    virtual void StartActivity(const JavaObject& activity, const JavaObject& intent) = 0;

    // LaunchIntentHelper.captureLaunchIntentData(callback): reports every extra of the intent that
    // launched the app through callback.Add, as text, before it returns.
    virtual void CaptureLaunchIntentData(ILaunchIntentCallback& callback) = 0;
};

} // namespace platform::android
