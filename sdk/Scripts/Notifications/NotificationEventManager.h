#pragma once
// Hands opened notifications to the push-notification processor: the one that launched the app once the
// backend connection and the remote configuration are ready, and every push message the player opens.
// Created when NotificationHandler wakes. Main thread only.
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"
#include "sdk/Scripts/Notifications/NotificationEventData.h"

namespace VantorSDK::Scripts::Notifications {

class NotificationEventManager : public General::Singleton<NotificationEventManager> {
public:
    void Awake() override;
    void Start() override;

    // Runs the event through the processor without waiting; failures are logged.
    void HandleNotificationEvent(Config::NotificationEventData evt);
    // The same, for a caller that waits (tests): completes once the processor answered and was released.
    static rt::Task<> HandleNotificationEventAsync(Config::NotificationEventData evt);

    // Raised with the event's action and the processor's answer once the processor answered.
    static inline engine::RunStatic<rt::Event<std::string, bool>> Answered{engine::kPrepared, &General::WithEmptyHandler};

private:
    static engine::Routine StartRoutine(engine::Ref<NotificationEventManager> self);
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::NotificationEventManager, "VantorSDK.Scripts.Notifications.NotificationEventManager")
