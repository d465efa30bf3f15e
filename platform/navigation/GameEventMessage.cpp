/*
 * Records each message and then calls the listeners within the same Send, so they have all run
 * when it returns. A message that a listener sends is recorded and delivered in full before the
 * outer one goes on to its next listener.
 */
#include "platform/navigation/GameEventMessage.h"

#include "engine/Console.h"
#include "engine/RunStatic.h"

#include <exception>

namespace platform::navigation {

namespace {
engine::RunStatic<rt::Event<GameEventMessage>> g_received;
engine::RunStatic<std::vector<GameEventMessage>> g_sent;
} // namespace

void GameEventMessages::Send(const std::string& eventName) { Send(GameEventMessage{eventName}); }

void GameEventMessages::Send(GameEventMessage message) {
    // Recorded before delivery, so a follow-up sent by a listener stands after the message that
    // caused it.
    g_sent->push_back(message);
    // Every listener hears the message: one that fails is logged and the others still run.
    for (const auto& listener : g_received->GetInvocationList()) {
        // Asked right before each call, so what earlier listeners did in this loop still counts.
        if (!listener.IsAlive()) continue;
        try {
            listener(message);
        } catch (...) {
            engine::Console::LogException(std::current_exception(), nullptr,
                                          "game event message " + message.Name() + " to " + listener.MethodName());
        }
    }
}

rt::Event<GameEventMessage>& GameEventMessages::Received() { return g_received; }
const std::vector<GameEventMessage>& GameEventMessages::Sent() { return g_sent; }

std::vector<std::string> GameEventMessages::SentNames() {
    std::vector<std::string> names;
    for (const auto& message : *g_sent) names.push_back(message.Name());
    return names;
}

void GameEventMessages::ClearRecord() { g_sent->clear(); }

} // namespace platform::navigation
