#include "sdk/Scripts/DeepLinking/AppRedirect.h"


namespace VantorSDK::Scripts::DeepLinking {

std::string AppRedirect::GetUrlSchemeFromBundleId(std::string_view bundleId) {
    std::string scheme;
    scheme.reserve(bundleId.size());
    for (char c : bundleId)
        if (c != '.') scheme += c;
    return scheme;
}

} // namespace VantorSDK::Scripts::DeepLinking
