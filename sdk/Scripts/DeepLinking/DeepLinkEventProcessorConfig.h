#pragma once
// The processor of incoming deep links. It keeps namespace Config but sits beside the links it walks
// its chain for.
#include "sdk/Scripts/Config/BaseEventProcessorConfig.h"
#include "sdk/Scripts/Config/SequentialEventHandler.h"
#include "sdk/Scripts/DeepLinking/DeepLinkInfo.h"
#include "sdk/Scripts/Logging/LogRedaction.h"

namespace VantorSDK::Scripts::Config {

class DeepLinkEventProcessorConfig
    : public BaseEventProcessorConfig<DeepLinking::DeepLinkInfo, SequentialEventHandler<DeepLinking::DeepLinkInfo>,
                                      DeepLinkEventProcessorConfig> {
public:
    std::string ProcessorDescription() const override { return "DeepLinkEventProcessor"; }
    // Links carry codes: the description shows the query's keys only.
    std::string GetEventDescription(const DeepLinking::DeepLinkInfo& evt) const override {
        return Logging::LogRedaction::WithoutQueryValues(evt.ToString());
    }
};

} // namespace VantorSDK::Scripts::Config

RT_TYPE_NAME(VantorSDK::Scripts::Config::DeepLinkEventProcessorConfig,
             "VantorSDK.Scripts.Config.DeepLinkEventProcessorConfig")
VANTOR_RESOURCE_LOCATION(VantorSDK::Scripts::Config::DeepLinkEventProcessorConfig,
                         "Event Config/Deep Link Event Processor Config")
