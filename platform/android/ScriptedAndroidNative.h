#pragma once
// The native side of the tests: a record of every call, any call made to fail, the app-status class
// missing altogether, the went-home answer, the API level, granted permissions, and permission requests
// held until the test answers them. Main thread only.
#include "platform/android/IAndroidNative.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform::android {

class ScriptedAndroidNative : public IAndroidNative {
public:
    JavaObject CurrentActivity() override;
    JavaObject CreateAppStatus(const JavaObject& activity) override;
    void StartListening() override;
    void StopListening() override;
    bool CheckIfUserWentHome() override;
    int SdkInt() override;
    bool HasPermission(const std::string& permission) override;
    void RequestPermission(const std::string& permission, PermissionCallbacks callbacks) override;
    JavaObject GetLaunchIntentForPackage(const JavaObject& activity, const std::string& packageName) override;
    // Recorded as "CreateViewIntent <url> <package>"; the intent is started as "StartActivity ViewIntent".
    JavaObject CreateViewIntent(const std::string& url, const std::string& packageName) override;
    void StartActivity(const JavaObject& activity, const JavaObject& intent) override;
    void CaptureLaunchIntentData(ILaunchIntentCallback& callback) override;

    // --- test controls ---
    // The named call ("CurrentActivity", "CreateAppStatus", "StartListening", "StopListening",
    // "CheckIfUserWentHome", "SdkInt", "RequestPermission", "GetLaunchIntentForPackage", "CreateViewIntent",
    // "StartActivity", "CaptureLaunchIntentData")
    // throws from now on.
    void Fail(const std::string& call, bool fail = true);
    // Every call of the app-status class throws as for a class the app does not carry.
    void SetAppStatusClassMissing(bool missing) { _classMissing = missing; }
    void SetUserWentHome(bool wentHome) { _wentHome = wentHome; }
    void SetSdkInt(int level) { _sdkInt = level; }
    void Grant(const std::string& permission) { _granted.insert(permission); }
    // A package the device holds: it has a launch intent.
    void Install(const std::string& packageName) { _packages.insert(packageName); }
    // The launch intent's extras, reported in this order.
    void SetLaunchExtras(IntentExtras extras) { _launchExtras = std::move(extras); }
    // How often the launch-intent utility was asked; its calls are not in Calls().
    int LaunchCaptures() const { return _launchCaptures; }
    // The calls made, in order, each with its argument after a space where it has one.
    const std::vector<std::string>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    // Requests not answered yet.
    size_t HeldRequests() const { return _held.size(); }
    enum class Answer { Granted, Denied, DeniedAndDontAskAgain };
    // Answers the oldest held request through the matching callback; false when none is held.
    bool AnswerPermission(Answer answer);

private:
    void Call(const std::string& call, const std::string& argument = {});

    std::set<std::string> _failing;
    bool _classMissing = false;
    bool _wentHome = false;
    int _sdkInt = 33;
    std::set<std::string> _granted;
    std::set<std::string> _packages;
    std::vector<std::string> _calls;
    IntentExtras _launchExtras;
    int _launchCaptures = 0;
    struct Held {
        std::string permission;
        PermissionCallbacks callbacks;
    };
    std::vector<Held> _held;
};

} // namespace platform::android
