#pragma once
// Hands opened notifications to the push-notification processor. Created when NotificationHandler wakes.
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::Notifications {

class NotificationEventManager : public General::Singleton<NotificationEventManager> {
public:
    void Awake() override;
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::NotificationEventManager, "VantorSDK.Scripts.Notifications.NotificationEventManager")
