#pragma once
// The notification service: the notification that launched the app (read through the app's native
// launch-intent utility and reported once the backend connection is ready), the fixed table of local
// notifications scheduled on the timer channel, and incoming push messages, each of which waits until
// the player opens it or a newer one arrives before it becomes an event for NotificationEventManager.
// Created when the local-notification manager wakes; it creates NotificationEventManager in turn.
//
// Main thread, except OnMessageReceived (the messaging service's worker) and OnNotificationReceived,
// which any thread may raise and subscribe to.
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/android/IAndroidNative.h"
#include "platform/backend/FirebaseMessaging.h"
#include "runtime/Enum.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/Singleton.h"

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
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
    static bool IsLocal(NotificationId id);

    using PayloadMap = std::map<std::string, std::string>;

    // One notification as the handlers see it.
    class ILaunchNotificationData {
    public:
        virtual ~ILaunchNotificationData() = default;
        virtual NotificationId ID() const = 0;
        virtual const std::string& Title() const = 0;
        virtual bool IsLocalNotification() const = 0;
        // Every key and value percent-decoded.
        virtual const PayloadMap& RawPayload() const = 0;
        // RawPayload without the messaging service's own keys ("google." and "gcm." prefixes).
        virtual const PayloadMap& Payload() const = 0;
    };
    using LaunchDataPtr = std::shared_ptr<const ILaunchNotificationData>;

    // Immutable once built. Building it writes "create launch notification data: <id>, <title>, <flag>,
    // <pairs>" to the console.
    class LaunchNotificationData final : public ILaunchNotificationData {
    public:
        // ArgumentException when a decoded key or value is not UTF-8 (DecodePayload gives none).
        LaunchNotificationData(NotificationId id, std::string title, bool isLocal, const PayloadMap& rawPayload);
        NotificationId ID() const override { return _id; }
        const std::string& Title() const override { return _title; }
        bool IsLocalNotification() const override { return _isLocal; }
        const PayloadMap& RawPayload() const override { return _raw; }
        const PayloadMap& Payload() const override { return _payload; }

        // Each key and value percent-decoded ("+" stays a plus sign, a '%' that starts no escape stays);
        // of two keys that decode alike the later pair wins. None when a decoded text is not UTF-8: such
        // a payload would fail later, in JSON or in a query.
        static std::optional<PayloadMap> DecodePayload(const PayloadMap& rawPayload);

    private:
        NotificationId _id;
        std::string _title;
        bool _isLocal;
        PayloadMap _raw;
        PayloadMap _payload;
    };

    // The native utility's callback: collects the launch intent's extras; a repeated key keeps its first
    // value.
    class IntentDataCallback final : public platform::android::ILaunchIntentCallback {
    public:
        void Add(const std::string& key, const std::string& value) override { IntentPayload.try_emplace(key, value); }
        PayloadMap IntentPayload;
    };

    static constexpr const char* kCHANNEL_ID = "timer_channel0";
    // The messaging service's key in every push message's launch intent.
    static constexpr const char* kREMOTE_ID_KEY = "google.message_id";

    // The notification that launched the app; null when none did. Set at most once, when the service
    // wakes.
    static LaunchDataPtr LaunchData() { return *_launchData; }
    static void SetLaunchData(LaunchDataPtr data) { *_launchData = std::move(data); }
    static bool WasLaunchedByLocalNotification();
    static bool WasLaunchedByRemoteNotification();
    static bool WasLaunchedByNotification();

    // Raised at the start of every incoming push message, on the messaging service's thread.
    static inline engine::RunStatic<rt::Event<>> OnNotificationReceived{engine::kPrepared, &General::WithEmptyHandler};

    // The record of a notification that arrived while the app runs.
    static LaunchDataPtr CreateBackgroundNotificationData(NotificationId id, std::string title, bool isLocal,
                                                          PayloadMap payload);

    // Schedules the table's notification for id which at the local time when on the timer channel,
    // replacing one of the same id still pending. An id without a table row is a queued error and
    // schedules nothing. payloadIos is what an iOS notification would carry; this build has no use for it.
    static void SendNotification(NotificationId which, std::chrono::system_clock::time_point when,
                                 const std::string& payloadIos = {});
    // Any title and body under an id, replacing one of the same id still pending; kept across the
    // manager's clearing on return to the foreground.
    static void SendNotification(const std::string& title, const std::string& body,
                                 std::chrono::system_clock::time_point deliveryTime, NotificationId id,
                                 const std::string& payloadIos = {});
    void CancelNotification(NotificationId id);

    // The messaging service's message-received event (its worker thread).
    static void OnMessageReceived(platform::backend::FirebaseMessaging* sender,
                                  const platform::backend::FirebaseMessaging::MessageReceivedEventArgs& args);

    void Awake() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;

    // The skip mark: the next opened push message is the one that launched the app.
    static bool SkipLaunchNotification() { return *_skipLaunchNotification; }

private:
    struct PendingMessage;

    void CaptureLaunchPayload();
    static void ReportLaunch();
    static engine::Routine SubscribeWhenReady(engine::Ref<NotificationHandler> self);
    static engine::Routine WaitForOpen(engine::Ref<NotificationHandler> self, std::shared_ptr<PendingMessage> pending);
    static void HandleOpened(const platform::backend::FirebaseMessage& message);

    static inline engine::RunStatic<LaunchDataPtr> _launchData;
    static inline engine::RunStatic<bool> _skipLaunchNotification{false};
    std::shared_ptr<platform::backend::FirebaseMessaging> _messaging;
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
