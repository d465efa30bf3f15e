#pragma once
// The notification service: launch notifications, the local-notification table and incoming push messages. Created when the local-notification manager wakes; it creates NotificationEventManager in turn.
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::Notifications {

class NotificationHandler : public General::Singleton<NotificationHandler> {
public:
    void Awake() override;
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::NotificationHandler, "VantorSDK.Scripts.Notifications.NotificationHandler")
