/*
 * Keeps one list of name and receiver pairs, which Register appends to and Send scans in
 * registration order.
 */
#include "engine/MessageReceivers.h"

#include "engine/RunStatic.h"
#include "runtime/Exceptions.h"

#include <utility>
#include <vector>

namespace engine {
namespace {
RunStatic<std::vector<std::pair<std::string, MessageReceivers::Receive>>> g_receivers;
} // namespace

// Nothing checks for duplicates, so an entry registered twice is called twice for each message.
void MessageReceivers::Register(std::string message, Receive receive) {
    g_receivers->emplace_back(std::move(message), std::move(receive));
}

void MessageReceivers::Send(GameObject& object, const std::string& message, SendMessageOptions options) {
    // A copy: a receiver may register more.
    const auto receivers = *g_receivers;
    // Set by any receiver that returns true; the scan still goes on, so later matches are called
    // as well.
    bool taken = false;
    for (const auto& [name, receive] : receivers)
        if (name == message && receive(object)) taken = true;
    if (!taken && options == SendMessageOptions::RequireReceiver)
        throw rt::InvalidOperationException("SendMessage " + message + " has no receiver!");
}

} // namespace engine
