#pragma once
// The native side on a host without Android (see IAndroidNative.h).
#include "platform/android/IAndroidNative.h"
#include "runtime/Exceptions.h"

#include <atomic>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace platform::android {

class HostAndroidNative : public IAndroidNative {
public:
    static constexpr const char* kIntentClass = "android.content.Intent";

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

    // The package manager, main thread only.
    JavaObject GetLaunchIntentForPackage(const JavaObject&, const std::string& packageName) override {
        if (!_installed.count(packageName)) return {};
        JavaObject intent{kIntentClass, _nextIntent++};
        _intents[intent.id] = packageName;
        return intent;
    }
    // A VIEW intent restricted to a package; an unrestricted one has no app to choose on this host.
    JavaObject CreateViewIntent(const std::string& url, const std::string& packageName) override {
        JavaObject intent{kIntentClass, _nextIntent++};
        _intents[intent.id] = packageName;
        _viewed[intent.id] = url;
        return intent;
    }
    void StartActivity(const JavaObject&, const JavaObject& intent) override {
        auto found = _intents.find(intent.id);
        if (!intent || found == _intents.end() || !_installed.count(found->second))
            throw rt::InvalidOperationException("no activity found to handle the intent");
        _started.push_back(found->second);
        if (auto viewed = _viewed.find(intent.id); viewed != _viewed.end()) _startedViews.push_back({found->second, viewed->second});
    }

    void CaptureLaunchIntentData(ILaunchIntentCallback& callback) override {
        for (const auto& [key, value] : _launchExtras) callback.Add(key, value);
    }
    // The extras of the intent the app is launched with (the program's launch options).
    void SetLaunchExtras(IntentExtras extras) { _launchExtras = std::move(extras); }

    // The packages the device holds (the development settings' "device.installedPackages").
    void SetInstalledPackages(const std::vector<std::string>& packages) { _installed = {packages.begin(), packages.end()}; }
    // The packages started, in order.
    const std::vector<std::string>& StartedPackages() const { return _started; }
    // The VIEW intents started, in order: the package and the address handed to it.
    struct View {
        std::string packageName;
        std::string url;
    };
    const std::vector<View>& StartedViews() const { return _startedViews; }

private:
    std::atomic<bool> _wentHome{false};
    std::set<std::string> _installed;
    std::map<long, std::string> _intents;
    std::map<long, std::string> _viewed;
    std::vector<View> _startedViews;
    long _nextIntent = 100;
    std::vector<std::string> _started;
    IntentExtras _launchExtras;
};

} // namespace platform::android
