#pragma once
// The processor of push-notification events. It takes one event at a time: an event's chain starts only
// after the previous event's chain, with all the handler work it awaited, has ended. It keeps namespace
// Config but sits beside the notifications whose events it takes.
#include "sdk/Scripts/Config/BaseEventProcessorConfig.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"
#include "sdk/Scripts/Notifications/NotificationEventData.h"

namespace VantorSDK::Scripts::Config {

class NotificationEventProcessorConfig
    : public BaseEventProcessorConfig<NotificationEventData, SequentialEventHandler<NotificationEventData>,
                                      NotificationEventProcessorConfig> {
public:
    // Waits (without a time limit, without blocking) for the one slot of HandleSemaphore, walks the
    // chain, and gives the slot back whether the walk ended with a result or a failure.
    rt::Task<bool> Handle(NotificationEventData data, Args args, bool ignoreErrorReportFlag = false) override;

    std::string ProcessorDescription() const override { return "NotificationEventProcessorConfig"; }
    // "Notification: <id name>; <title>".
    std::string GetEventDescription(const NotificationEventData& evt) const override;

    // One slot, kept for the whole run.
    static General::AsyncSemaphore& HandleSemaphore();

private:
    static rt::Task<bool> HandleOneAtATime(engine::Ref<NotificationEventProcessorConfig> self,
                                           NotificationEventData data, Args args, bool ignoreErrorReportFlag);
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::NotificationEventProcessorConfig,
             "VantorSDK.Scripts.Config.NotificationEventProcessorConfig")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Config::NotificationEventProcessorConfig,
                         "Event Config/Notification Event Processor Config")
