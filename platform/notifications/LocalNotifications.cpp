/*
 * Keeps registered channels and pending notifications in one shared per-run state. A channel must
 * be registered before Schedule accepts its id, and entries leave the pending list through the
 * cancel calls or ReturnToForeground. Due times are stored but not compared with a clock here.
 */
#include "platform/notifications/LocalNotifications.h"

#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"

#include <algorithm>
#include <map>

namespace platform::notifications {

namespace {
struct State {
    std::map<std::string, NotificationChannel> channels;
    std::vector<Notification> pending;
};
engine::RunStatic<State> g_state;
} // namespace

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    if (channel.id.empty()) throw rt::ArgumentException("a notification channel needs an id", "channel");
    // Registering an id again replaces its settings; pending entries hold just the channel id, so
    // they are unaffected.
    g_state->channels[channel.id] = channel;
}

std::optional<NotificationChannel> LocalNotifications::Channel(const std::string& id) {
    auto it = g_state->channels.find(id);
    if (it == g_state->channels.end()) return std::nullopt;
    return it->second;
}

void LocalNotifications::Schedule(const Notification& notification) {
    // Checked before the push, so a refused notification leaves the list unchanged.
    if (!g_state->channels.count(notification.channelId))
        throw rt::InvalidOperationException("no notification channel '" + notification.channelId + "' is registered");
    g_state->pending.push_back(notification);
}

void LocalNotifications::Cancel(int id) {
    auto& pending = g_state->pending;
    // Drops each match and keeps the order of the rest: with ids 7, 3, 7 pending, Cancel(7) leaves
    // 3.
    pending.erase(std::remove_if(pending.begin(), pending.end(), [id](const Notification& n) { return n.id == id; }),
                  pending.end());
}

void LocalNotifications::CancelAll() { g_state->pending.clear(); }

void LocalNotifications::ReturnToForeground() {
    auto& pending = g_state->pending;
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [](const Notification& n) { return !n.rescheduleOnForeground; }),
                  pending.end());
}

std::vector<Notification> LocalNotifications::Pending() { return g_state->pending; }

} // namespace platform::notifications
