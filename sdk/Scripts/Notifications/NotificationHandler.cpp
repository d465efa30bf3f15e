#include "sdk/Scripts/Notifications/NotificationHandler.h"

#include "platform/notifications/LocalNotifications.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <utility>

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
struct LocalNotificationText {
    const char* title;
    const char* body;
};

const std::map<NotificationHandler::NotificationId, LocalNotificationText>& LocalNotificationLookup() {
    using Id = NotificationHandler::NotificationId;
    static const std::map<Id, LocalNotificationText> table = {
        {Id::ComePlayAgain, {"\U0001F451 Come play again!", "We miss you!"}},
        {Id::PartyPowerRefilled, {"\U0001F389 Party Power refilled!", "Come back to play and win MORE Vantor Points! \U0001F973"}},
        {Id::CashOutAvailable, {"\U0001F451 Cash out available!", "You can now cash out your Vantor Points again!"}},
        {Id::Test, {"Test Title", "Test Body"}},
    };
    return table;
}
} // namespace

void NotificationHandler::SendNotification(NotificationId which, std::chrono::system_clock::time_point when,
                                           const std::string&) {
    using platform::notifications::LocalNotifications;
    const auto& table = LocalNotificationLookup();
    auto row = table.find(which);
    if (row == table.end()) {
        Logging::ULog::Log("local notification '" + rt::EnumToString(which) + "' is not recognized");
        return;
    }
    platform::notifications::Notification notification;
    notification.id = static_cast<int>(which);
    notification.channelId = kCHANNEL_ID;
    notification.title = row->second.title;
    notification.body = row->second.body;
    notification.fireTimeLocal = when;
    notification.largeIcon = "game_icon";
    notification.smallIcon = "game_icon_small";
    LocalNotifications::Cancel(notification.id);
    LocalNotifications::Schedule(notification);
}

NotificationHandler::LaunchDataPtr NotificationHandler::CreateBackgroundNotificationData(NotificationId id,
                                                                                        std::string title, bool isLocal,
                                                                                        PayloadMap payload) {
    return std::make_shared<BackgroundNotificationData>(id, std::move(title), isLocal, std::move(payload));
}

void NotificationHandler::Awake() {
    Singleton<NotificationHandler>::Awake();
    platform::notifications::LocalNotifications::RegisterChannel({kCHANNEL_ID, "Timer Game Channel", "Timer notifications"});
}

} // namespace VantorSDK::Scripts::Notifications
