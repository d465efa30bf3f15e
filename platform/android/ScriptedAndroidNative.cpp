/*
 * Records bridge calls as text and answers them from what the test has set. Nearly every method
 * passes through Call first, which may throw before the method gives its answer. Permission
 * requests are kept until AnswerPermission settles them, oldest first.
 */
#include "platform/android/ScriptedAndroidNative.h"

#include "runtime/Exceptions.h"

namespace platform::android {

// The call is recorded before any failure, so failed calls appear in the record too. An argument
// follows after a space, as in "StartActivity ViewIntent". A missing class takes precedence over a
// failure set for the same app-status call.
void ScriptedAndroidNative::Call(const std::string& call, const std::string& argument) {
    _calls.push_back(argument.empty() ? call : call + " " + argument);
    const bool ofAppStatus = call == "CreateAppStatus" || call == "StartListening" || call == "StopListening" ||
                             call == "CheckIfUserWentHome";
    if (ofAppStatus && _classMissing)
        throw rt::Exception(std::string("java.lang.ClassNotFoundException: ") + kAppStatusClass);
    if (_failing.count(call)) throw rt::Exception("java.lang.RuntimeException: " + call + " failed");
}

JavaObject ScriptedAndroidNative::CurrentActivity() {
    Call("CurrentActivity");
    return {"com.vantor.player.PlayerActivity", 1};
}

JavaObject ScriptedAndroidNative::CreateAppStatus(const JavaObject& activity) {
    Call("CreateAppStatus", activity.className);
    return {kAppStatusClass, 2};
}

void ScriptedAndroidNative::StartListening() { Call("StartListening"); }
void ScriptedAndroidNative::StopListening() { Call("StopListening"); }

bool ScriptedAndroidNative::CheckIfUserWentHome() {
    Call("CheckIfUserWentHome");
    return _wentHome;
}

int ScriptedAndroidNative::SdkInt() {
    Call("SdkInt");
    return _sdkInt;
}

bool ScriptedAndroidNative::HasPermission(const std::string& permission) {
    Call("HasPermission", permission);
    return _granted.count(permission) != 0;
}

void ScriptedAndroidNative::RequestPermission(const std::string& permission, PermissionCallbacks callbacks) {
    Call("RequestPermission", permission);
    _held.push_back({permission, std::move(callbacks)});
}

void ScriptedAndroidNative::Fail(const std::string& call, bool fail) {
    if (fail)
        _failing.insert(call);
    else
        _failing.erase(call);
}

bool ScriptedAndroidNative::AnswerPermission(Answer answer) {
    if (_held.empty()) return false;
    // Taken out of the list before the callback runs, so the callback may request another
    // permission. A request without a callback for this answer is still used up.
    Held held = std::move(_held.front());
    _held.erase(_held.begin());
    const auto& callback = answer == Answer::Granted  ? held.callbacks.granted
                           : answer == Answer::Denied ? held.callbacks.denied
                                                      : held.callbacks.deniedAndDontAskAgain;
    if (callback) callback(held.permission);
    return true;
}

JavaObject ScriptedAndroidNative::GetLaunchIntentForPackage(const JavaObject&, const std::string& packageName) {
    Call("GetLaunchIntentForPackage", packageName);
    // The empty object has id 0 and so tests false, which stands for a package that is not
    // installed.
    if (!_packages.count(packageName)) return {};
    return {"android.content.Intent", 100};
}

JavaObject ScriptedAndroidNative::CreateViewIntent(const std::string& url, const std::string& packageName) {
    // With an empty package name the recorded text ends in a space after the address.
    Call("CreateViewIntent", url + " " + packageName);
    return {"ViewIntent", 200};
}

void ScriptedAndroidNative::StartActivity(const JavaObject&, const JavaObject& intent) {
    Call("StartActivity", intent.className);
}

// The utility is a class of its own: its calls stay out of the bridge's record.
void ScriptedAndroidNative::CaptureLaunchIntentData(ILaunchIntentCallback& callback) {
    // Counted even when the capture then fails; in that case no extra reaches the callback.
    ++_launchCaptures;
    if (_failing.count("CaptureLaunchIntentData"))
        throw rt::Exception("java.lang.RuntimeException: CaptureLaunchIntentData failed");
    for (const auto& [key, value] : _launchExtras) callback.Add(key, value);
}

} // namespace platform::android
