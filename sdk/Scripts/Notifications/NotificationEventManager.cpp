/*
 * Feeds notification events to the processor asset. A routine waits for the backend and its remote
 * configuration, then submits the launch notification if there was one; pushes opened later enter
 * through HandleNotificationEvent. Both paths load the asset, await its answer and raise Answered
 * or log the failure. The shared count of running events decides who may release the asset.
 */
#include "sdk/Scripts/Notifications/NotificationEventManager.h"

#include "engine/RunStatic.h"
#include "runtime/Enum.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Notifications/NotificationEventProcessorConfig.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"

namespace VantorSDK::Scripts::Notifications {

namespace {
// Events between their asset retrieval and their answer: the asset is released only when none is left,
// or a later event that already holds it would reach a destroyed asset.
engine::RunStatic<int> eventsInFlight{0};

Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<NotificationEventManager>(); }

bool ConnectionAndConfigReady(bool withConfig) {
    using FirebaseScripts::FirebaseManager;
    // IsCreated is asked first, so polling does not reach for an instance before one exists.
    if (!FirebaseManager::IsCreated() || !FirebaseManager::Instance()->IsReady()) return false;
    if (!withConfig) return true;
    auto* config = FirebaseManager::Instance()->GetRemoteConfigs();
    return config && config->IsReady();
}
} // namespace

void NotificationEventManager::Awake() { Singleton<NotificationEventManager>::Awake(); }

void NotificationEventManager::Start() {
    // A duplicate must not start the routine, or the launch event would be submitted twice.
    if (IsDuplicate()) return;
    StartCoroutine(StartRoutine(engine::Ref<NotificationEventManager>(this)));
}

engine::Routine NotificationEventManager::StartRoutine(engine::Ref<NotificationEventManager> self) {
    while (!ConnectionAndConfigReady(false)) co_yield nullptr;
    while (!ConnectionAndConfigReady(true)) co_yield nullptr;
    // True only when launch data exists, so LaunchData() is used below without a null check.
    if (NotificationHandler::WasLaunchedByNotification()) {
        Log().Log("was launched via notification: " + rt::EnumToString(NotificationHandler::LaunchData()->ID()));
        self->HandleNotificationEvent(Config::NotificationEventData::Create(NotificationHandler::LaunchData()));
    } else {
        Log().LogVerbose("was not launched by notification");
    }
}

void NotificationEventManager::HandleNotificationEvent(Config::NotificationEventData evt) {
    rt::Forget(HandleNotificationEventAsync(std::move(evt)), "NotificationEventManager.HandleNotificationEvent");
}

// A plain task: an opened notification is handled even when the service goes meanwhile.
rt::Task<> NotificationEventManager::HandleNotificationEventAsync(Config::NotificationEventData evt) {
    using Config::NotificationEventProcessorConfig;
    ++*eventsInFlight;
    rt::Task<NotificationEventProcessorConfig*> retrieval = NotificationEventProcessorConfig::RetrieveAsync();
    rt::Settled<NotificationEventProcessorConfig*> processor = co_await rt::Settle(retrieval);
    std::exception_ptr failure = processor.Failure();
    // A retrieval that yields no processor is turned into an exception, so it is logged the same
    // way as a failed load.
    if (!failure && !processor.Value()) {
        failure = std::make_exception_ptr(rt::InvalidOperationException("no push-notification processor to handle the event"));
    }
    if (!failure) {
        // Copied because evt is moved into Handle, while Answered needs the action afterwards.
        const std::string action = evt.Action;
        rt::Task<bool> handling = processor.Value()->Handle(std::move(evt), nullptr, false);
        rt::Settled<bool> handled = co_await rt::Settle(handling);
        failure = handled.Failure();
        // Loaded again for the next event; after a failure the asset stays loaded.
        if (!failure) {
            // The count still includes this event, so 1 means no other is running. With two
            // events, the first to finish sees 2 and keeps the asset; the second sees 1 and
            // releases it.
            if (*eventsInFlight == 1) NotificationEventProcessorConfig::Release();
            Answered->Raise(action, handled.Value());
        }
    }
    // Reached after success and failure alike; a count left too high would keep later events from
    // releasing the asset.
    --*eventsInFlight;
    if (failure) Log().Log(failure, "HandleNotificationEvent");
}

} // namespace VantorSDK::Scripts::Notifications
