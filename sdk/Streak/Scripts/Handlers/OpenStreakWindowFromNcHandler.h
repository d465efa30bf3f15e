#pragma once
// The message-center page's action "openStreakWindow", a handler asset of the message-center processor's
// chain ("Event Config/Notification Center Event Processor Config"): it closes the message center and
// opens the streak window (Common::OpenStreakWindowAsync). It answers handled whenever the action ran,
// also when the window could not open (logged). Links are not its business. Main thread only.
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterBaseHandler.h"

#include <string>

namespace VantorSDK::Streak::Scripts::Handlers {

class OpenStreakWindowFromNcHandler : public VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterBaseHandler {
public:
    std::string ActionName() const override { return "openStreakWindow"; }
    rt::Task<bool> HandleAction(VantorSDK::Scripts::DeepLinking::DeepLinkInfo link, Args args) override;
    rt::Task<bool> HandleAction(std::string rawJsMessage, Json message, ArgsPtr args) override;
};

} // namespace VantorSDK::Streak::Scripts::Handlers

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Handlers::OpenStreakWindowFromNcHandler,
             "VantorSDK.Streak.Scripts.Handlers.OpenStreakWindowFromNcHandler")
