#pragma once
// Adds a handler to an event or takes one entry of it out again, as a switch: the sign-in screens turn
// whole groups of subscriptions on and off together.
#include "runtime/Event.h"

namespace VantorSDK::Scripts::Account {

template <class... Args>
void SetSubscribed(rt::Event<Args...>& event, rt::Delegate<Args...> handler, bool on) {
    if (on)
        event += std::move(handler);
    else
        event -= handler;
}

} // namespace VantorSDK::Scripts::Account
