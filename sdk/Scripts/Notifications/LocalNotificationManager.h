#pragma once
// The service over the platform's local-notification manager (channels, scheduling, cancelling). Created when the backend connection wakes; it creates NotificationHandler in turn.
#include "platform/notifications/LocalNotifications.h"
#include "sdk/Scripts/General/Singleton.h"

#include <vector>

namespace VantorSDK::Scripts::Notifications {

class LocalNotificationManager : public General::Singleton<LocalNotificationManager> {
public:
    void Awake() override;
    // Registers the app's channels with the platform's manager.
    void Initialize(const std::vector<platform::notifications::NotificationChannel>& channels);
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::LocalNotificationManager, "VantorSDK.Scripts.Notifications.LocalNotificationManager")
