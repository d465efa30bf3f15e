#include "sdk/Scripts/Notifications/NotificationHandler.h"

#include "runtime/Text.h"

namespace VantorSDK::Scripts::Notifications {

namespace {
class BackgroundNotificationData final : public NotificationHandler::ILaunchNotificationData {
public:
    BackgroundNotificationData(NotificationHandler::NotificationId id, std::string title, bool isLocal,
                               NotificationHandler::PayloadMap payload)
        : _id(id), _title(std::move(title)), _isLocal(isLocal), _raw(std::move(payload)) {
        for (const auto& [key, value] : _raw)
            if (!rt::StartsWith(key, "google.") && !rt::StartsWith(key, "gcm.")) _payload.emplace(key, value);
    }
    NotificationHandler::NotificationId ID() const override { return _id; }
    const std::string& Title() const override { return _title; }
    bool IsLocalNotification() const override { return _isLocal; }
    const NotificationHandler::PayloadMap& RawPayload() const override { return _raw; }
    const NotificationHandler::PayloadMap& Payload() const override { return _payload; }

private:
    NotificationHandler::NotificationId _id;
    std::string _title;
    bool _isLocal;
    NotificationHandler::PayloadMap _raw;
    NotificationHandler::PayloadMap _payload;
};
} // namespace

NotificationHandler::LaunchDataPtr NotificationHandler::CreateBackgroundNotificationData(NotificationId id,
                                                                                        std::string title, bool isLocal,
                                                                                        PayloadMap payload) {
    return std::make_shared<BackgroundNotificationData>(id, std::move(title), isLocal, std::move(payload));
}

void NotificationHandler::Awake() { Singleton<NotificationHandler>::Awake(); }

} // namespace VantorSDK::Scripts::Notifications
