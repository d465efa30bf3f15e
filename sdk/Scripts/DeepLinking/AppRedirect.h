#pragma once
// The one place that sends the player to another of the maker's apps: it launches the app when it is
// installed and otherwise opens its store or landing page, never launches the running app itself, and
// records the cross-promotion analytics. It answers whether an app is installed from a cache that is
// emptied whenever the application regains focus (an app installed from the store meanwhile is seen on
// return), and derives an app's URL scheme from its bundle id. Pages open only as web addresses.
// Created with the root container at start-up. Main thread only.
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <map>
#include <string>
#include <string_view>

namespace VantorSDK::Scripts::DeepLinking {

class AppRedirect : public General::Singleton<AppRedirect> {
public:
    static constexpr const char* kCrossPromoteEvent = "app_cross_promote";

    // isCrossPromote: the more-games banners, the carousel and the polaroid (with analytics); false:
    // the quest list (none).
    static void OpenAppOrStoreLink(const std::string& bundleId, const std::string& gameURL, bool isCrossPromote);
    // The page, or the running game's own store page when it is empty.
    static void OpenStoreLink(const std::string& gameURL);
    static bool IsAppInstalled(const std::string& bundleId);
    // The application's URL scheme (Constants::URLs::UrlScheme).
    static std::string GetUrlSchemeFromBundleId(std::string_view bundleId);

    // Bundle id to whether a launch command could be made for it.
    static inline engine::RunStatic<std::map<std::string, bool>> InstalledAppsCache;

    void OnApplicationFocus(bool focused) override;
};

} // namespace VantorSDK::Scripts::DeepLinking

RT_TYPE_NAME(VantorSDK::Scripts::DeepLinking::AppRedirect, "VantorSDK.Scripts.DeepLinking.AppRedirect")
