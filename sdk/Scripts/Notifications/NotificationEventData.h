#pragma once
// The event of the push-notification chain: the notification and its payload's "action" value. It keeps
// namespace Config but sits beside the notification handler whose launch data it carries.
#include "runtime/TypeName.h"
#include "sdk/Scripts/Notifications/NotificationHandler.h"

#include <string>

namespace VantorSDK::Scripts::Config {

class NotificationEventData {
public:
    using NotificationHandler = Notifications::NotificationHandler;

    // A missing action is stored as empty text.
    NotificationEventData(std::string action, NotificationHandler::LaunchDataPtr data)
        : Data(std::move(data)), Action(std::move(action)) {}

    // The notification that launched the app: the action is its raw payload's "action" (empty when the
    // data or the key is absent).
    static NotificationEventData Create(NotificationHandler::LaunchDataPtr data);
    // A push that arrived while the app runs.
    static NotificationEventData Create(NotificationHandler::NotificationId notificationId, std::string title,
                                        bool isLocal, const NotificationHandler::PayloadMap* data);

    NotificationHandler::LaunchDataPtr Data;
    std::string Action;
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::NotificationEventData, "VantorSDK.Scripts.Config.NotificationEventData")
