#pragma once
// The way into the deep-link handlers. In this build no handler chain is there yet, so no link is taken.
#include "runtime/Task.h"
#include "runtime/TypeName.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::DeepLinking {

// What a link's caller hands the handlers besides the link.
struct DeepLinkEventArgs {};

class DeepLinkManager {
public:
    DeepLinkManager() = delete;

    // True when a handler took the link; without arguments the handlers get empty ones.
    static rt::Task<bool> ProcessExternalDeepLink(std::string link, std::shared_ptr<const DeepLinkEventArgs> args = nullptr);
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::DeepLinkManager, "VantorSDK.Scripts.DeepLinking.DeepLinkManager")
