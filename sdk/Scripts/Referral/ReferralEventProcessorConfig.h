#pragma once
// The processor of the referral page's JSON messages (HandleJsMessage); its handlers take no links.
#include "sdk/Scripts/Config/BaseEventProcessorConfig.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"
#include "sdk/Scripts/Referral/ReferralBaseHandler.h"

namespace VantorSDK::Scripts::Config {

class ReferralEventProcessorConfig
    : public BaseEventProcessorConfig<DeepLinking::DeepLinkInfo, Referral::ReferralBaseHandler,
                                      ReferralEventProcessorConfig> {
public:
    using ReferralArgs = Referral::ReferralHandler::ReferralArgs;

    std::string ProcessorDescription() const override { return "ReferralEventProcessor"; }
    std::string GetEventDescription(const DeepLinking::DeepLinkInfo& evt) const override { return evt.ToString(); }

    // True when a handler took the page message.
    rt::Task<bool> HandleJsMessage(std::string rawMessage, std::shared_ptr<ReferralArgs> args);

    static const Logging::LogPrefixer& Log();
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::ReferralEventProcessorConfig,
             "VantorSDK.Scripts.Config.ReferralEventProcessorConfig")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Config::ReferralEventProcessorConfig,
                         "Event Config/Referral Event Processor Config")
