/*
 * Sends the player to another app by trying a launch command first and falling back to a web page.
 * The installed check builds the same kind of command but disposes of it without running it. Its
 * answers stay in a static map shared by all callers until focus returns.
 */
#include "sdk/Scripts/DeepLinking/AppRedirect.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Constants/URLs.h"
#include "sdk/Scripts/DeepLinking/DeepLinkManager.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::DeepLinking {

namespace {
const Logging::LogPrefixer& Log() { return Logging::LogPrefixer::Get<AppRedirect>(); }
} // namespace

std::string AppRedirect::GetUrlSchemeFromBundleId(std::string_view bundleId) {
    return ::Constants::URLs::UrlScheme(bundleId);
}

// The check for the running app comes before the first event, so a refused call records nothing. A
// cross-promoted call otherwise records two events: app_bundle_id, then open_app or download_app
// depending on whether a command could be made.
void AppRedirect::OpenAppOrStoreLink(const std::string& bundleId, const std::string& gameURL, bool isCrossPromote) {
    Log().Log("OpenAppOrStoreLink: '" + bundleId + "', '" + Logging::LogRedaction::WithoutQueryValues(gameURL) + "'");
    if (bundleId == engine::Application::identifier()) {
        Logging::ULog::LogError("AppRedirect: trying to launch ourselves, this is not allowed");
        return;
    }
    if (isCrossPromote) Logging::ULog::LogEvent(kCrossPromoteEvent, "app_bundle_id", bundleId);
    DeepLinkManager::LaunchCommand command;
    if (DeepLinkManager::CreateAppLaunchCommand(bundleId, command)) {
        if (isCrossPromote) Logging::ULog::LogEvent(kCrossPromoteEvent, "open_app", bundleId);
        // A launch that throws is logged and ends here: the store page is opened only when no
        // command could be made.
        try {
            command->Execute();
        } catch (...) {
            Log().Log(std::current_exception(), "OpenAppOrStoreLink");
        }
        return;
    }
    if (isCrossPromote) Logging::ULog::LogEvent(kCrossPromoteEvent, "download_app", bundleId);
    OpenStoreLink(gameURL);
}

void AppRedirect::OpenStoreLink(const std::string& gameURL) {
    // The fallback address passes through the same web address check as a given one.
    const std::string url = gameURL.empty() ? Data::GameConfig::RateURL() : gameURL;
    const std::string shown = Logging::LogRedaction::WithoutQueryValues(url);
    // The page comes from the server's list: only a web address is opened.
    if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(url)) {
        Log().LogError("will not open the store page '" + shown + "': only web addresses are opened");
        return;
    }
    Log().Log("OpenStoreLink: " + shown);
    engine::Application::OpenURL(url);
}

// Both answers are cached, so a missing app is also looked up just once between two focus gains.
bool AppRedirect::IsAppInstalled(const std::string& bundleId) {
    if (auto cached = InstalledAppsCache->find(bundleId); cached != InstalledAppsCache->end()) return cached->second;
    DeepLinkManager::LaunchCommand command;
    const bool installed = DeepLinkManager::CreateAppLaunchCommand(bundleId, command);
    if (command) command->Dispose();
    InstalledAppsCache->emplace(bundleId, installed);
    return installed;
}

// Losing focus keeps the cache; only gaining it empties the map.
void AppRedirect::OnApplicationFocus(bool focused) {
    if (focused) InstalledAppsCache->clear();
}

} // namespace VantorSDK::Scripts::DeepLinking
