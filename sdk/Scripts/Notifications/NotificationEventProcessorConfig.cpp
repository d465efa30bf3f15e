#include "sdk/Scripts/Notifications/NotificationEventProcessorConfig.h"

#include "engine/RunStatic.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"

namespace VantorSDK::Scripts::Config {

namespace {
// One slot for the run: waiters of an earlier engine run never see a later one.
engine::RunStatic<General::AsyncSemaphore> handleSemaphore{1, 1};
} // namespace

General::AsyncSemaphore& NotificationEventProcessorConfig::HandleSemaphore() { return *handleSemaphore; }

std::string NotificationEventProcessorConfig::GetEventDescription(const NotificationEventData& evt) const {
    std::string id = evt.Data ? rt::EnumToString(evt.Data->ID()) : std::string();
    std::string title = evt.Data ? evt.Data->Title() : std::string();
    return rt::Format("Notification: {0}; {1}", id, title);
}

rt::Task<bool> NotificationEventProcessorConfig::Handle(NotificationEventData data, Args args,
                                                        bool ignoreErrorReportFlag) {
    return HandleOneAtATime(engine::Ref<NotificationEventProcessorConfig>(this), std::move(data), std::move(args),
                            ignoreErrorReportFlag);
}

// A plain task: the handling slot goes back even when the processor is gone, or the next push event
// would wait for it forever.
rt::Task<bool> NotificationEventProcessorConfig::HandleOneAtATime(engine::Ref<NotificationEventProcessorConfig> self,
                                                                  NotificationEventData data, Args args,
                                                                  bool ignoreErrorReportFlag) {
    rt::Task<> slot = HandleSemaphore().WaitAsync();
    co_await slot;
    // The slot goes back however the walk ends, so the next push event proceeds after a failure.
    rt::Task<bool> walk = WalkChain(self, std::move(data), std::move(args), ignoreErrorReportFlag);
    rt::Settled<bool> walked = co_await rt::Settle(walk);
    HandleSemaphore().Release();
    co_return std::move(walked).Value();
}

} // namespace VantorSDK::Scripts::Config
