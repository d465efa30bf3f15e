/*
 * Prepares one slide for a given promotion: CreateSlide wires the button, routes the player's
 * output through a render texture into the image, and starts preparing the video file. It does not
 * start playback itself. OnDestroy gives the texture back.
 */
#include "sdk/Scripts/CrossPromotion/Slide.h"

#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <filesystem>

namespace VantorSDK::Scripts::CrossPromotion {

using DeepLinking::AppRedirect;
using Logging::ULog;

void Slide::CreateSlide(const std::string& videoFilePath, const std::string& bundleID, const std::string& landingUrl) {
    // Made on the first call and reused afterwards, so filling the slide again does not allocate a
    // second texture.
    if (!_renderTexture) _renderTexture = engine::RenderTexture::Make(kTextureSize, kTextureSize, kDepthBits);
    if (slideButton) {
        // Drops the listeners of an earlier call; otherwise one click would also open and log the
        // previous promotion.
        slideButton->onClick.Clear();
        slideButton->onClick += rt::Delegate<>([bundleID, landingUrl] { AppRedirect::OpenAppOrStoreLink(bundleID, landingUrl, true); },
                                               "OpenAppOrStoreLink");
        slideButton->onClick += rt::Delegate<>([bundleID] { ULog::LogEvent("app_popup_click", "app_bundle_id", bundleID); },
                                               "app_popup_click");
        // Read once here, so the label and the logged action agree even if the game is installed
        // later.
        const bool installed = AppRedirect::IsAppInstalled(bundleID);
        slideButton->onClick += rt::Delegate<>(
            [bundleID, installed] { ULog::LogEvent("app_banner_click", installed ? "open_app" : "download_app", bundleID); },
            "app_banner_click");
        if (label) label->SetText(installed ? "Play Now" : "Download");
    }
    if (rawImage) rawImage->SetTexture(_renderTexture.Get());
    if (videoPlayer) videoPlayer->SetTargetTexture(_renderTexture.Get());
    std::error_code error;
    // The error_code overload reports a file system failure as false instead of throwing. The
    // button already works at this point.
    if (!std::filesystem::is_regular_file(videoFilePath, error)) {
        ULog::LogError("couldn't create '" + std::filesystem::path(videoFilePath).filename().string() + "' - not found");
        return;
    }
    if (!videoPlayer) return;
    videoPlayer->SetUrl(videoFilePath);
    videoPlayer->aspectRatio = platform::video::VideoAspectRatio::Stretch;
    videoPlayer->Prepare();
}

void Slide::ToggleLoop(bool active) {
    if (videoPlayer) videoPlayer->SetLooping(active);
}

void Slide::OnDestroy() {
    if (_renderTexture) {
        _renderTexture->Release();
        engine::Object::Destroy(_renderTexture.Get());
    }
}

} // namespace VantorSDK::Scripts::CrossPromotion
