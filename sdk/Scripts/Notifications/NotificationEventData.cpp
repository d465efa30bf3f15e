/*
 * Builds the notification event from launch data or from the parts of an arriving push, looking up
 * the action before the source is moved on.
 */
#include "sdk/Scripts/Notifications/NotificationEventData.h"

namespace VantorSDK::Scripts::Config {

namespace {
std::string ActionOf(const NotificationEventData::NotificationHandler::PayloadMap* payload) {
    if (!payload) return {};
    auto it = payload->find("action");
    return it == payload->end() ? std::string() : it->second;
}
} // namespace

NotificationEventData NotificationEventData::Create(NotificationHandler::LaunchDataPtr data) {
    // Null launch data gives an empty action and stays null in the event.
    std::string action = data ? ActionOf(&data->RawPayload()) : std::string();
    return NotificationEventData(std::move(action), std::move(data));
}

NotificationEventData NotificationEventData::Create(NotificationHandler::NotificationId notificationId,
                                                    std::string title, bool isLocal,
                                                    const NotificationHandler::PayloadMap* data) {
    std::string action = ActionOf(data);
    // A null map becomes an empty payload, so the event still carries a record. The record's
    // constructor throws ArgumentException if the payload is not UTF-8 once decoded.
    auto record = NotificationHandler::CreateBackgroundNotificationData(notificationId, std::move(title), isLocal,
                                                                        data ? *data : NotificationHandler::PayloadMap{});
    return NotificationEventData(std::move(action), std::move(record));
}

} // namespace VantorSDK::Scripts::Config
