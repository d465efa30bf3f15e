/*
 * Drives the native app-status object through AndroidNative and keeps a local flag for whether its
 * listener runs. Start has to succeed before the other calls can reach the native side, because it
 * fills the handle that Listen and CheckIfUserWentHome test first. Exceptions, including those
 * raised here for an empty handle, end in the log and not at the caller.
 */
#include "sdk/Scripts/Android/AppStatusPlugin.h"

#include "platform/android/AndroidNative.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Android {

using Logging::ULog;
using platform::android::AndroidNative;

namespace {
const char* TrueFalse(bool value) { return value ? "True" : "False"; }
} // namespace

void AppStatusPlugin::Start() {
    ULog::Log("AppStatusPlugin: Start");
    try {
        auto native = AndroidNative::Current();
        currentActivity = native->CurrentActivity();
        androidPlugin = native->CreateAppStatus(currentActivity);
    } catch (...) {
        // Empties the handle, so after a failed start the later calls stop at their null check.
        androidPlugin = {};
        ULog::Log(std::current_exception(), "AppStatusPlugin:Start", false, true);
    }
}

void AppStatusPlugin::Listen(bool active) {
    ULog::LogFormat("AppStatusPlugin: Listening [{0}]", {TrueFalse(active)});
    try {
        // A repeated request is logged but does not return here: it matches neither native call
        // below and leaves the flag as it was.
        if (_isListening && active) ULog::LogError("AppStatusPlugin: already listening!");
        if (!_isListening && !active) ULog::LogError("AppStatusPlugin: already stopped listening!");
        // The static methods are reached through the native object's class.
        if (!androidPlugin) throw rt::NullReferenceException("the native app-status object was never created");
        if (active && !_isListening) AndroidNative::Current()->StartListening();
        if (!active && _isListening) AndroidNative::Current()->StopListening();
        // Reached only when the native call did not throw, so a listener that failed to start can
        // be started again.
        _isListening = active;
    } catch (...) {
        ULog::Log(std::current_exception(), std::string("AppStatusPlugin:Listen(") + TrueFalse(active) + ")", false, true);
    }
}

bool AppStatusPlugin::CheckIfUserWentHome() {
    try {
        if (!androidPlugin) throw rt::NullReferenceException("the native app-status object was never created");
        const bool wentHome = AndroidNative::Current()->CheckIfUserWentHome();
        ULog::LogFormat("AppStatusPlugin: User went home [{0}]", {TrueFalse(wentHome)});
        return wentHome;
    } catch (...) {
        ULog::Log(std::current_exception(), "AppStatusPlugin:CheckIfUserWentHome", false, true);
        return true;
    }
}

} // namespace VantorSDK::Scripts::Android
