#pragma once
// The service over the platform's local-notification manager (channels, scheduling, cancelling). Created when the backend connection wakes; it creates NotificationHandler in turn.
#include "sdk/Scripts/General/Singleton.h"

namespace VantorSDK::Scripts::Notifications {

class LocalNotificationManager : public General::Singleton<LocalNotificationManager> {
public:
    void Awake() override;
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::LocalNotificationManager, "VantorSDK.Scripts.Notifications.LocalNotificationManager")
