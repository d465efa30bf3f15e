/*
 * Asks the backend whether the running version is too old and blocks the player when it is. Start
 * launches a coroutine that polls each frame until the connection is ready, then starts the
 * asynchronous call without waiting for it. The call and the alert do not meet directly: the reply
 * sets the static shouldBlockUser flag, and Update turns the flag into the alert. From there the
 * button leads through ShowAppListing to KillApp.
 */
#include "sdk/Scripts/Dashboard/UpgradeCheck.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/General/Alert.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::General {

using FirebaseScripts::FirebaseManager;
using Logging::ULog;

namespace {
bool IsReady(const engine::Ref<FirebaseManager>& manager) { return manager && manager->isReady; }
} // namespace

void UpgradeCheck::Awake() {
    engine::Console::Log("UpgradeCheck: Awake()");
    if (FirebaseManager::IsCreated()) firebaseManager = FirebaseManager::Instance();
}

void UpgradeCheck::Start() { StartCoroutine(WaitAndCheck()); }

engine::Routine UpgradeCheck::WaitAndCheck() {
    engine::Console::Log("UpgradeCheck: Start()");
    // Read before the wait, so the version is already set while the connection is still coming up.
    AppVersion = engine::Application::version();
    while (!IsReady(firebaseManager)) {
        // The connection may come into being after this component woke.
        if (!firebaseManager && FirebaseManager::IsCreated()) firebaseManager = FirebaseManager::Instance();
        co_yield nullptr;
    }
    engine::Console::Log("UpgradeCheck.InitializeFirebase()");
    // Kept in _check so that HasChecked can see when it ends; the coroutine itself finishes here.
    _check = CheckForUpgradeAsync(firebaseManager, AppVersion); // not awaited
}

// Static, with its arguments held by value, so it touches no member of the component that started
// it and can outlive it. Every failure inside the try ends in the single error line at the bottom
// and leaves the flag as it was.
rt::Task<> UpgradeCheck::CheckForUpgradeAsync(engine::Ref<FirebaseManager> manager, std::string appVersion) {
    engine::Console::Log("UpgradeCheck.CheckForUpgrade()");
    std::exception_ptr failure;
    try {
        if (!manager) throw rt::InvalidOperationException("the backend connection is gone");
        FirebaseManager::Json request{{"appVersion", appVersion}};
        auto call = manager->CallHttpsFunctionAsync(UpgradeCheckFunc, std::move(request));
        if (!call) throw rt::InvalidOperationException("the backend connection is not started");
        auto result = co_await call;
        const auto& data = result.Data();
        if (!data.is_object()) throw rt::InvalidCastException("the reply of " + std::string(UpgradeCheckFunc) + " is not a dictionary");
        // This only logs a missing key; the lookup below is what turns it into a failure.
        Extensions::DictionaryExtensions::LogIfMissingKeys(data, "UpgradeCheck::CheckForUpgradeAsync: resultData",
                                                           {"requiresUpgrade"});
        auto value = data.find("requiresUpgrade");
        if (value == data.end())
            throw rt::KeyNotFoundException("The given key 'requiresUpgrade' was not present in the dictionary.");
        // Nothing is coerced: a reply of 1 or "true" is a failed check, not a demand to upgrade.
        if (!value->is_boolean()) throw rt::InvalidCastException("'requiresUpgrade' is not a boolean");
        bool requiresUpgrade = value->get<bool>();
        engine::Console::Log(std::string("App Requires upgrade? ") + (requiresUpgrade ? "True" : "False"));
        // Reached after all checks have passed. A reply of false is written too, so it clears a
        // true that no frame has consumed yet.
        shouldBlockUser = requiresUpgrade;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) engine::Console::LogError("Failed to perform upgrade check. " + rt::ExceptionMessage(failure));
}

void UpgradeCheck::Update() {
    if (!shouldBlockUser) return;
    ULog::LogFormat("Application version running {0}. Requires upgrade!", {AppVersion});
    BlockUser();
    // Cleared because the flag is shared by all instances; left set, another one would show a
    // second alert.
    shouldBlockUser = false;
    SetEnabled(false);
}

void UpgradeCheck::BlockUser() {
    ULog::LogWarning("UpgradeCheck.BlockUser() - forcing user to upgrade");
    auto alert = std::make_shared<Popups::Alert>(
        "Upgrade Required", "Your build is out of date. Please upgrade to the latest version before continuing.", true);
    alert->SetPositiveButton("OK", [] { ShowAppListing(); }, true).Show();
}

void UpgradeCheck::ShowAppListing() {
    const std::string& url = Data::GameConfig::RateURL();
    if (SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(url))
        engine::Application::OpenURL(url);
    else
        ULog::LogError("UpgradeCheck: the store page is not a web address (scheme '" +
                       SharedSDK::Scripts::Utility::UrlGuard::SchemeOf(url) + "'); quitting without it");
    // Runs on both branches, so a store address that cannot be opened still ends in quitting.
    KillApp();
}

void UpgradeCheck::KillApp() { engine::Application::Quit(); }

} // namespace VantorSDK::Scripts::General
