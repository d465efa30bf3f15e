#pragma once
// The base of the push-notification handler assets: a handler takes the events whose action equals its
// own Action (exact comparison).
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/Notifications/NotificationEventData.h"

#include <string>

namespace VantorSDK::Scripts::Notifications {

class NotificationActionHandler : public Config::SequentialEventHandler<Config::NotificationEventData> {
public:
    rt::Task<bool> Handle(Config::NotificationEventData data, Args args) override;
    virtual rt::Task<bool> HandleAction(Config::NotificationEventData data, Args args) = 0;
    virtual std::string Action() const = 0;

    // Raised with the handler's class name and the action once a handler has taken an event.
    static inline engine::RunStatic<rt::Event<std::string, std::string>> Took{engine::kPrepared,
                                                                              &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::NotificationActionHandler,
             "VantorSDK.Scripts.Notifications.NotificationActionHandler")
