#include "sdk/Scripts/Notifications/LocalNotificationManager.h"

namespace VantorSDK::Scripts::Notifications {

void LocalNotificationManager::Awake() { Singleton<LocalNotificationManager>::Awake(); }

} // namespace VantorSDK::Scripts::Notifications
