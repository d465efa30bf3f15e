#pragma once
// The notification service: launch notifications, the local-notification table and incoming push
// messages. Created when the local-notification manager wakes; it creates NotificationEventManager in
// turn. So far it holds the notification records the push-notification processor hands on and
// schedules the local notifications of its fixed table on the timer channel.
#include "runtime/Enum.h"
#include "sdk/Scripts/General/Singleton.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace VantorSDK::Scripts::Notifications {

class NotificationHandler : public General::Singleton<NotificationHandler> {
public:
    enum class NotificationId : int {
        ComePlayAgain = 1,
        PartyPowerRefilled = 2,
        CashOutAvailable = 3,
        RemoteNotification = 500,
        Test = 999,
        Unknown = 1000,
    };

    using PayloadMap = std::map<std::string, std::string>;

    // One notification as the handlers see it.
    class ILaunchNotificationData {
    public:
        virtual ~ILaunchNotificationData() = default;
        virtual NotificationId ID() const = 0;
        virtual const std::string& Title() const = 0;
        virtual bool IsLocalNotification() const = 0;
        // As received.
        virtual const PayloadMap& RawPayload() const = 0;
        // RawPayload without the messaging service's own keys ("google." and "gcm." prefixes).
        virtual const PayloadMap& Payload() const = 0;
    };
    using LaunchDataPtr = std::shared_ptr<const ILaunchNotificationData>;

    // The record of a notification that arrived while the app runs.
    static LaunchDataPtr CreateBackgroundNotificationData(NotificationId id, std::string title, bool isLocal,
                                                          PayloadMap payload);

    static constexpr const char* kCHANNEL_ID = "timer_channel0";

    // Schedules the table's notification for id which at the local time when on the timer channel,
    // replacing one of the same id still pending. An id without a table row is logged and skipped.
    // payloadIos is what an iOS notification would carry; this build has no use for it.
    void SendNotification(NotificationId which, std::chrono::system_clock::time_point when,
                          const std::string& payloadIos = {});

    void Awake() override;
};

} // namespace VantorSDK::Scripts::Notifications

RT_TYPE_NAME(VantorSDK::Scripts::Notifications::NotificationHandler, "VantorSDK.Scripts.Notifications.NotificationHandler")
RT_ENUM_NAMES(VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId,
              {VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::ComePlayAgain, "ComePlayAgain"},
              {VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::PartyPowerRefilled,
               "PartyPowerRefilled"},
              {VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::CashOutAvailable,
               "CashOutAvailable"},
              {VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::RemoteNotification,
               "RemoteNotification"},
              {VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::Test, "Test"},
              {VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::Unknown, "Unknown"})
