#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"

namespace VantorSDK::Scripts::DeepLinking {

rt::Task<bool> DeepLinkManager::ProcessExternalDeepLink(std::string, std::shared_ptr<const DeepLinkEventArgs>) {
    return rt::FromResult(false);
}

} // namespace VantorSDK::Scripts::DeepLinking
