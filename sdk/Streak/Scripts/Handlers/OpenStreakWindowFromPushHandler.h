#pragma once
// The push action "openStreakWindow", a handler asset of the push-notification processor's chain ("Event
// Config/Notification Event Processor Config"): it opens the streak window once the app is past its
// splash and loading scenes and the backend is ready (Common::OpenStreakWindowAsync). It answers handled
// whenever the action ran, also when the window could not open (logged). Main thread only.
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Notifications/NotificationActionHandler.h"

#include <string>

namespace VantorSDK::Streak::Scripts::Handlers {

class OpenStreakWindowFromPushHandler : public VantorSDK::Scripts::Notifications::NotificationActionHandler {
public:
    rt::Task<bool> HandleAction(VantorSDK::Scripts::Config::NotificationEventData data, Args args) override;
    std::string Action() const override { return "openStreakWindow"; }
};

} // namespace VantorSDK::Streak::Scripts::Handlers

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Handlers::OpenStreakWindowFromPushHandler,
             "VantorSDK.Streak.Scripts.Handlers.OpenStreakWindowFromPushHandler")
