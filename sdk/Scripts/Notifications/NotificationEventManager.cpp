#include "sdk/Scripts/Notifications/NotificationEventManager.h"

namespace VantorSDK::Scripts::Notifications {

void NotificationEventManager::Awake() { Singleton<NotificationEventManager>::Awake(); }

} // namespace VantorSDK::Scripts::Notifications
