#pragma once
// Game-event messages: a name (a message may carry none, as the package's own view messages do) sent
// to every listener synchronously, in the order they subscribed. Every message sent in the run is
// recorded, so that tests can read the traffic in order.
#include "runtime/Event.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::navigation {

struct GameEventMessage {
    std::optional<std::string> eventName;

    bool HasName() const { return eventName.has_value() && !eventName->empty(); }
    // The name, or empty when the message has none.
    std::string Name() const { return eventName.value_or(std::string()); }
};

class GameEventMessages {
public:
    GameEventMessages() = delete;

    static void Send(const std::string& eventName);
    static void Send(GameEventMessage message);

    // The listeners of every message.
    static rt::Event<GameEventMessage>& Received();
    // Every message sent in this run, in order.
    static const std::vector<GameEventMessage>& Sent();
    // The names of the recorded messages (empty text for a message without a name).
    static std::vector<std::string> SentNames();
    static void ClearRecord();
};

} // namespace platform::navigation
