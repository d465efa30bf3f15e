/*
 * Answers the push action by opening the streak window in a free coroutine that uses nothing of
 * the handler, so it can outlive it.
 */
#include "sdk/Streak/Scripts/Handlers/OpenStreakWindowFromPushHandler.h"

#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Streak/Scripts/Helper/Common.h"

namespace VantorSDK::Streak::Scripts::Handlers {

namespace {

VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<OpenStreakWindowFromPushHandler>();
}

// A plain task: the chain is owed its answer whatever becomes of the asset.
rt::Task<bool> OpenWindow() {
    Log().Log("opening streak window from push notification");
    rt::Task<> open = Helper::Common::OpenStreakWindowAsync();
    // Settling turns an exception from the opening into a value, which lets the task log it and
    // still return true.
    rt::Settled<void> opened = co_await rt::Settle(open);
    if (opened) Log().Log("success");
    else Log().Log(opened.Failure(), "OpenStreakFromPush");
    co_return true;
}

} // namespace

rt::Task<bool> OpenStreakWindowFromPushHandler::HandleAction(VantorSDK::Scripts::Config::NotificationEventData, Args) {
    return OpenWindow();
}

} // namespace VantorSDK::Streak::Scripts::Handlers
