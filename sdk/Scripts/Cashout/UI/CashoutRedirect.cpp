/*
 * Opens the main app from a button on Android by asking the system for the package's launch intent
 * and starting it. Without an intent it sends the "cashout" navigation message instead; on other
 * platforms it only logs.
 */
#include "sdk/Scripts/Cashout/UI/CashoutRedirect.h"

#include "platform/android/AndroidNative.h"
#include "platform/deployment/DeploymentSettings.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"

namespace VantorSDK::Scripts::Cashout::UI {

using Logging::LogPrefixer;

void CashoutRedirect::OnOpenVantorAppButtonPressed() {
    const auto& log = LogPrefixer::Get<CashoutRedirect>();
    if (Data::GameConfig::GamePlatform() != "Android") {
        log.Log("OnOpenVantorAppButtonPressed: opening the main app needs Android");
        return;
    }
    const std::string package = platform::deployment::DeploymentSettings::Current()->MainAppPackage();
    auto native = platform::android::AndroidNative::Current();
    // Declared outside the try because the start below needs both.
    platform::android::JavaObject activity, intent;
    try {
        activity = native->CurrentActivity();
        intent = native->GetLaunchIntentForPackage(activity, package);
    } catch (...) {
        log.Log(std::current_exception(), "OnOpenVantorAppButtonPressed");
    }
    // Covers two cases: the lookup returned nothing, or it threw and left intent unset after the
    // log entry above.
    if (!intent) {
        log.Log("OnOpenVantorAppButtonPressed: " + package + " gives no launch intent");
        platform::navigation::GameEventMessages::Send("cashout");
        return;
    }
    // A failed start is logged and goes no further: the "cashout" message belongs to the missing
    // intent alone.
    try {
        native->StartActivity(activity, intent);
    } catch (...) {
        log.Log(std::current_exception(), "OnOpenVantorAppButtonPressed");
    }
}

} // namespace VantorSDK::Scripts::Cashout::UI
