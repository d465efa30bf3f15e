#pragma once
// The mediated ad network's native settings: its data-processing options, as the advert mediator marks
// data processing as limited ("LDU") in development builds before it starts the advert SDK. A failure
// of the native call reaches the caller.
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::Integrations::Ad {

class AdSettings {
public:
    AdSettings() = delete;

    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions);
    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions, int country, int state);
};

} // namespace VantorSDK::Scripts::Integrations::Ad

RT_TYPE_NAME(VantorSDK::Scripts::Integrations::Ad::AdSettings, "VantorSDK.Scripts.Integrations.Ad.AdSettings")
