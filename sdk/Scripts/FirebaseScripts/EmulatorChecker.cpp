/*
 * Start hands an action to the tracking-consent hook; that action starts a coroutine, which polls
 * until FirebaseManager is ready and then writes a log line or also sends the analytics event. The
 * default hook drops the action, so no report is made until a real consent gate is in place.
 */
#include "sdk/Scripts/FirebaseScripts/EmulatorChecker.h"

#include "engine/Application.h"
#include "platform/ads/AdMediationSdk.h"
#include "sdk/Scripts/Constants/Analytics.h"
#include "sdk/Scripts/FirebaseScripts/BackendHooks.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::General {

using Logging::ULog;

void EmulatorChecker::Awake() { Singleton<EmulatorChecker>::Awake(); }

void EmulatorChecker::Start() {
    // Held through a Ref: the consent may come after this service is gone.
    (*FirebaseScripts::BackendHooks::WhenTrackingAllowed)(FirebaseScripts::BackendHooks::Action(
        [self = engine::Ref<EmulatorChecker>(this)] {
            if (self) self->CanSendLogs();
        },
        "CanSendLogs"));
}

void EmulatorChecker::CanSendLogs() { StartCoroutine(ReportEmulatorUse()); }

engine::Routine EmulatorChecker::ReportEmulatorUse() {
    // IsCreated is asked first, so polling does not call Instance() before the manager exists.
    while (!(FirebaseScripts::FirebaseManager::IsCreated() && FirebaseScripts::FirebaseManager::Instance()->isReady))
        co_yield nullptr;
    try {
        if (engine::Application::isEditor()) co_return;
        if (platform::ads::AdMediationSdk::IsPhysicalDevice()) {
            ULog::LogVerbose("User appears to be using a physical device");
        } else {
            ULog::LogWarning("User might be running this app using an emulator");
            ULog::LogEvent(Constants::Analytics::EVENT_EMULATOR_IN_USE, {});
        }
    } catch (...) {
        // A throw from the device query or the logging ends here as a log entry and does not leave
        // the coroutine.
        ULog::Log(std::current_exception(), "CheckForEmulator", false, true);
    }
}

} // namespace VantorSDK::Scripts::General
