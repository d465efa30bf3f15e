/*
 * Joins two kinds of input in one processor: links, which are the base template's event type, and
 * page messages, which enter through HandleJsMessage. Both are meant for handlers derived from
 * NotificationCenterBaseHandler, and the args carry the manager whose page sent the message.
 */
#pragma once
// The processor of the message-center page: "msgcenter" links the page opens, and the page's JSON
// messages (HandleJsMessage).
#include "sdk/Scripts/Config/BaseEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterBaseHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"

namespace VantorSDK::Scripts::Config {

// The last template argument is the class itself, so the base can work with the concrete type.
class NotificationCenterEventProcessorConfig
    : public BaseEventProcessorConfig<DeepLinking::DeepLinkInfo, Dashboard::NotificationCenter::NotificationCenterBaseHandler,
                                      NotificationCenterEventProcessorConfig> {
public:
    using NotificationCenterArgs = Dashboard::NotificationCenter::NotificationCenterManager::NotificationCenterArgs;

    std::string ProcessorDescription() const override { return "NotificationCenterEventProcessor"; }
    std::string GetEventDescription(const DeepLinking::DeepLinkInfo& evt) const override { return evt.ToString(); }

    // True when a handler took the page message.
    rt::Task<bool> HandleJsMessage(std::string rawMessage, std::shared_ptr<NotificationCenterArgs> args);

    // Static, so it can be used without a processor instance.
    static const Logging::LogPrefixer& Log();
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::NotificationCenterEventProcessorConfig,
             "VantorSDK.Scripts.Config.NotificationCenterEventProcessorConfig")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Config::NotificationCenterEventProcessorConfig,
                         "Event Config/Notification Center Event Processor Config")
