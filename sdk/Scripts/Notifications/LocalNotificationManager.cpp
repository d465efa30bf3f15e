/*
 * Registers the given channels one by one, in their order, with the platform's notification
 * manager; an empty list registers nothing.
 */
#include "sdk/Scripts/Notifications/LocalNotificationManager.h"

namespace VantorSDK::Scripts::Notifications {

void LocalNotificationManager::Awake() { Singleton<LocalNotificationManager>::Awake(); }

void LocalNotificationManager::Initialize(const std::vector<platform::notifications::NotificationChannel>& channels) {
    for (const auto& channel : channels) platform::notifications::LocalNotifications::RegisterChannel(channel);
}

} // namespace VantorSDK::Scripts::Notifications
