#pragma once
// The handlers of opened notifications, assets of the push-notification processor's chain ("Event
// Config/Notification Event Processor Config"), each taking only its own payload "action":
//   EmptyActionHandler              ""                        takes it, doing nothing;
//   OpenNotificationCenterHandler   "openNotificationCenter"  opens the message center (below);
//   OpenNotificationCenterFromPushHandler  "ncPushDeepLink"   the same;
//   TestActionHandler               "testAction"              shows the raw payload in an alert, outside
//                                                             the production configuration only.
// They pause the game and open the message center, so they sit with the screens; the notification
// service reaches them only through the processor's asset. Main thread only.
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Notifications/NotificationActionHandler.h"

#include <string>

namespace VantorSDK::Scripts::Notifications {

class EmptyActionHandler : public NotificationActionHandler {
public:
    rt::Task<bool> HandleAction(Config::NotificationEventData data, Args args) override;
    std::string Action() const override { return ""; }
};

// Opens the message center on the push's page: "push" with the payload's "mid" (the main page without
// one), the payload as extra query parameters; in the game scene paused, at 0.8 without the header,
// elsewhere at full size with it. It waits for the player to close it (resuming the game, or running the
// server pop-up check), and whatever happens forces a refresh of the reward configuration and answers
// true. A center that fails or does not load within kOPEN_TIMEOUT_MS is closed, its load stopped, and the
// handler goes on as after a close, so neither the game nor later notifications wait for a center that
// will never show.
class OpenNotificationCenterHandler : public NotificationActionHandler {
public:
    static constexpr int kOPEN_TIMEOUT_MS = 15000;

    rt::Task<bool> HandleAction(Config::NotificationEventData data, Args args) override;
    std::string Action() const override { return "openNotificationCenter"; }

    // The game scene is open.
    static bool InGame();
    // The server pop-ups may show, or the game scene is open.
    static bool CanOpen();

private:
    static rt::Task<bool> Open(Config::NotificationEventData data);
};

class OpenNotificationCenterFromPushHandler : public OpenNotificationCenterHandler {
public:
    std::string Action() const override { return "ncPushDeepLink"; }
};

class TestActionHandler : public NotificationActionHandler {
public:
    // Outside the production configuration: the alert "Received" with the action's heading and one
    // "key=value" line per raw payload pair whose key holds no "google"; true. In production it takes
    // nothing, so no push can show its payload.
    rt::Task<bool> HandleAction(Config::NotificationEventData data, Args args) override;
    std::string Action() const override { return "testAction"; }
};

// Makes the handlers nameable by the processor's asset ("$type").
void RegisterPushActionHandlerTypes();

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::EmptyActionHandler, "VantorSDK.Scripts.Notifications.EmptyActionHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Notifications::OpenNotificationCenterHandler,
             "VantorSDK.Scripts.Notifications.OpenNotificationCenterHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Notifications::OpenNotificationCenterFromPushHandler,
             "VantorSDK.Scripts.Notifications.OpenNotificationCenterFromPushHandler")
RT_TYPE_NAME(VantorSDK::Scripts::Notifications::TestActionHandler, "VantorSDK.Scripts.Notifications.TestActionHandler")
