/*
 * Lets a handler take just the events whose action matches its own, and raises Took after
 * HandleAction answers true.
 */
#include "sdk/Scripts/Notifications/NotificationActionHandler.h"

namespace VantorSDK::Scripts::Notifications {

rt::Task<bool> NotificationActionHandler::Handle(Config::NotificationEventData data, Args args) {
    if (data.Action != Action()) co_return false;
    // Read before the wait: the asset may go meanwhile.
    const std::string name = rt::TypeNameOf(*this).Name;
    // Copied because data is moved into HandleAction before Took needs the action.
    const std::string action = data.Action;
    rt::Task<bool> handling = HandleAction(std::move(data), std::move(args));
    const bool handled = co_await handling;
    if (handled) Took->Raise(name, action);
    co_return handled;
}

} // namespace VantorSDK::Scripts::Notifications
