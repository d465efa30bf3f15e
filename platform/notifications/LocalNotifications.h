#pragma once
// The platform's local-notification manager, as the system uses it: channels are registered with their
// settings, a notification is scheduled on a channel for a local time under an id, and pending
// notifications are cancelled by id or all at once. When the app returns to the foreground the manager
// clears what is pending, except the entries marked to be rescheduled. A delivered notification that
// the player taps launches the app with its id under kLocalIdKey in the launch intent's extras. A
// headless run shows nothing: the pending notifications stay readable until cancelled. State lives for
// one engine run. Main thread only, like the manager.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::notifications {

enum class Importance { Low, Normal, High };

// The manager's defaults: badge shown, vibration on, lights off, normal priority.
struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool showBadge = true;
    bool enableVibration = true;
    bool enableLights = false;
    Importance importance = Importance::Normal;
};

struct Notification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string body;
    // The local time it is due at (the wall clock's local time, not UTC).
    std::chrono::system_clock::time_point fireTimeLocal;
    std::string largeIcon{};
    std::string smallIcon{};
    // Scheduled again, rather than dropped, when the manager clears the pending ones on return to the
    // foreground.
    bool rescheduleOnForeground = false;
};

class LocalNotifications {
public:
    LocalNotifications() = delete;

    // The launch intent's extra that carries the id (in decimal) of the local notification that
    // launched the app.
    static constexpr const char* kLocalIdKey = "vantor.local_notification_id";

    static void RegisterChannel(const NotificationChannel& channel);
    static std::optional<NotificationChannel> Channel(const std::string& id);
    // Schedules the notification; its channel must have been registered (InvalidOperationException
    // otherwise). A pending notification with the same id is kept: cancel it first to replace it.
    static void Schedule(const Notification& notification);
    // Removes the pending notifications with this id; none pending does nothing.
    static void Cancel(int id);
    static void CancelAll();
    // In the order they were scheduled.
    static std::vector<Notification> Pending();
    // What the manager does when the app comes back to the foreground: the pending notifications not
    // marked rescheduleOnForeground are dropped.
    static void ReturnToForeground();
};

} // namespace platform::notifications
