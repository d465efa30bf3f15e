#pragma once
// Launching the maker's other apps. For now only the application's URL scheme lives here.
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <string>
#include <string_view>

namespace VantorSDK::Scripts::DeepLinking {

class AppRedirect : public General::Singleton<AppRedirect> {
public:
    // The application's URL scheme: the identifier with every "." removed ("com.tessary.game" gives
    // "comtessarygame").
    static std::string GetUrlSchemeFromBundleId(std::string_view bundleId);
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::AppRedirect, "VantorSDK.Scripts.DeepLinking.AppRedirect")
