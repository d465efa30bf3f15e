#pragma once
// A push message as the messaging client delivers it.
#include <atomic>
#include <map>
#include <string>

namespace platform::backend {

class FirebaseMessage {
public:
    std::string From;
    std::string MessageId;                   // empty when the message has none
    std::map<std::string, std::string> Data; // the payload pairs
    std::string NotificationTitle;
    std::string NotificationBody;

    // Whether the player opened the message's notification; may turn true after delivery.
    bool NotificationOpened() const { return _opened.load(std::memory_order_acquire); }
    void SetNotificationOpened(bool opened) { _opened.store(opened, std::memory_order_release); }

private:
    std::atomic<bool> _opened{false};
};

} // namespace platform::backend
