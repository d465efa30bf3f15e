#pragma once
// The platform's local-notification manager, as the system uses it: channels are registered, a
// notification is scheduled on a channel for a local time under an id, and pending notifications are
// cancelled by id or all at once. A headless run shows nothing: the pending notifications stay
// readable until cancelled. State lives for one engine run. Main thread only, like the manager.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform::notifications {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
};

struct Notification {
    int id = 0;
    std::string channelId;
    std::string title;
    std::string body;
    // The local time it is due at (the wall clock's local time, not UTC).
    std::chrono::system_clock::time_point fireTimeLocal;
    std::string largeIcon;
    std::string smallIcon;
};

class LocalNotifications {
public:
    LocalNotifications() = delete;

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
};

} // namespace platform::notifications
