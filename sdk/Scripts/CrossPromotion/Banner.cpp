/*
 * Fills one promotion banner and wires its button to log the click and then open the game or close
 * the panel.
 */
#include "sdk/Scripts/CrossPromotion/Banner.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::CrossPromotion {

using DeepLinking::AppRedirect;
using Logging::ULog;

void Banner::CreateBanner(engine::Sprite* sprite, const std::string& bundleId, const std::string& landingUrl) {
    _bundleId = bundleId;
    if (bannerImg) bannerImg->SetSprite(sprite);
    if (!bannerBtn) return;
    // Drops earlier handlers, so filling the same banner again does not log or open twice.
    bannerBtn->onClick.Clear();
    // Looked up once here; the label and the logged event both keep this answer until CreateBanner
    // runs again.
    const bool installed = AppRedirect::IsAppInstalled(bundleId);
    if (bannerBtnLabel) bannerBtnLabel->SetText(installed ? "Play Now" : "Download");
    bannerBtn->onClick += rt::Delegate<>(
        [bundleId, installed] { ULog::LogEvent("app_banner_click", installed ? "open_app" : "download_app", bundleId); },
        "app_banner_click");
    bannerBtn->onClick += rt::Delegate<>(
        [bundleId, landingUrl] {
            if (bundleId == engine::Application::identifier())
                ToggleMoreGamesWindow();
            else
                AppRedirect::OpenAppOrStoreLink(bundleId, landingUrl, true);
        },
        "OpenAppOrStoreLink");
}

// Only hides the window, and does nothing if no object of that name is found.
void Banner::ToggleMoreGamesWindow() {
    if (auto* window = engine::GameObject::Find(kMoreGamesWindow)) window->SetActive(false);
}

} // namespace VantorSDK::Scripts::CrossPromotion
