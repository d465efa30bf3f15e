#include "sdk/Scripts/Notifications/NotificationHandler.h"

namespace VantorSDK::Scripts::Notifications {

void NotificationHandler::Awake() { Singleton<NotificationHandler>::Awake(); }

} // namespace VantorSDK::Scripts::Notifications
