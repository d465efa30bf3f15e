#include "sdk/Scripts/Notifications/NotificationActionHandler.h"

namespace VantorSDK::Scripts::Notifications {

rt::Task<bool> NotificationActionHandler::Handle(Config::NotificationEventData data, Args args) {
    if (data.Action != Action()) return rt::FromResult(false);
    return HandleAction(std::move(data), std::move(args));
}

} // namespace VantorSDK::Scripts::Notifications
