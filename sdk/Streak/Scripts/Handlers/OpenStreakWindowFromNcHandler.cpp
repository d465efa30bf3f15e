/*
 * Answers the message center's action by closing the center and then opening the streak window, in
 * one free coroutine that never touches the handler itself. Each step is settled, not awaited
 * directly, so a failure arrives as a value, gets logged, and the answer is still true.
 */
#include "sdk/Streak/Scripts/Handlers/OpenStreakWindowFromNcHandler.h"

#include "engine/Ref.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Streak/Scripts/Helper/Common.h"

namespace VantorSDK::Streak::Scripts::Handlers {

namespace {

using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;

VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<OpenStreakWindowFromNcHandler>();
}

// A plain task: the chain is owed its answer whatever becomes of the message center.
rt::Task<bool> CloseCenterAndOpenWindow(engine::Ref<NotificationCenterManager> center) {
    // Holds the first failure of either step, so a failed close skips the opening and one line
    // logs both cases.
    std::exception_ptr failure;
    if (center) {
        Log().LogVerbose("closing notification center");
        rt::Task<> close = center->Close();
        rt::Settled<void> closed = co_await rt::Settle(close);
        failure = closed.Failure();
    }
    if (!failure) {
        Log().Log("opening streak window from nc");
        rt::Task<> open = Helper::Common::OpenStreakWindowAsync();
        rt::Settled<void> opened = co_await rt::Settle(open);
        failure = opened.Failure();
        if (!failure) Log().Log("success");
    }
    if (failure) Log().Log(failure, "HandleAction");
    co_return true;
}

} // namespace

// Links are declined at once with false.
rt::Task<bool> OpenStreakWindowFromNcHandler::HandleAction(VantorSDK::Scripts::DeepLinking::DeepLinkInfo, Args) {
    return rt::FromResult(false);
}

rt::Task<bool> OpenStreakWindowFromNcHandler::HandleAction(std::string, Json, ArgsPtr args) {
    // Without arguments there is no center to close, and the coroutine goes straight to opening
    // the window.
    return CloseCenterAndOpenWindow(engine::Ref<NotificationCenterManager>(args ? args->NotificationCenter() : nullptr));
}

} // namespace VantorSDK::Streak::Scripts::Handlers
