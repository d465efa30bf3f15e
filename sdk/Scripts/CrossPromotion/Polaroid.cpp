/*
 * Fills a card's widgets from the values passed to CreatePolaroid and then runs by events.
 * CreatePolaroid wires the button, writes the labels and asks the player to prepare; playback
 * starts once the player reports back through OnVideoPrepared. The subscription from Awake
 * therefore has to be in place before Prepare, and OnDestroy takes it back. The render texture
 * links player and raw image and belongs to the card. Widgets are tested before use, so a template
 * may leave some of them out.
 */
#include "sdk/Scripts/CrossPromotion/Polaroid.h"

#include "SharedSDK/Scripts/Utility/UrlGuard.h"
#include "engine/Application.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"
#include "sdk/Scripts/Logging/LogRedaction.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::CrossPromotion {

using DeepLinking::AppRedirect;
using Logging::ULog;
using platform::video::VideoPlayer;

// Subscribed as the card wakes, before its maker prepares the video: a preparation reported before the
// card's first frame is not missed.
void Polaroid::Awake() {
    if (videoPlayer) videoPlayer->prepareCompleted += rt::Delegate<VideoPlayer*>::Member<&Polaroid::OnVideoPrepared>(this);
}

void Polaroid::OnDestroy() {
    if (videoPlayer) videoPlayer->prepareCompleted -= rt::Delegate<VideoPlayer*>::Member<&Polaroid::OnVideoPrepared>(this);
    // Null when the card goes before its first preparation has completed.
    if (_renderTexture) {
        _renderTexture->Release();
        engine::Object::Destroy(_renderTexture.Get());
    }
}

void Polaroid::OnApplicationFocus(bool focused) {
    // A regain of focus before the preparation is done is skipped too, since OnVideoPrepared
    // starts playback by itself.
    if (!focused || !videoPlayer || !videoPlayer->isPrepared()) return;
    videoPlayer->Pause();
    videoPlayer->Play();
}

void Polaroid::CreatePolaroid(const Data::Cache::FileEntry& videoFile, const std::string& videoUrl, const std::string& landingUrl,
                              const std::string& bundleId, const std::string& topText, const std::string& bottomLeftText,
                              const std::string& bottomRightText) {
    using Parameter = platform::backend::FirebaseAnalytics::Parameter;
    Parameter display("error_code", "null");
    // Drops earlier handlers, so a second call on the same card replaces its tap actions instead
    // of stacking them.
    if (button) button->onClick.Clear();
    // With both links set the bundle id decides, and the landing address is just passed along to
    // OpenAppOrStoreLink.
    if (!bundleId.empty()) {
        if (button) {
            button->onClick += rt::Delegate<>([bundleId, landingUrl] { AppRedirect::OpenAppOrStoreLink(bundleId, landingUrl, true); },
                                              "OpenAppOrStoreLink");
            button->onClick += rt::Delegate<>(
                [bundleId] {
                    // The install check runs at the tap, not when the card is made, so an app
                    // installed in between is reported as open_app.
                    ULog::LogEvent("app_polaroid_click", AppRedirect::IsAppInstalled(bundleId) ? "open_app" : "download_app", bundleId);
                },
                "app_polaroid_click");
        }
        display = Parameter("open_app", bundleId);
    } else if (!landingUrl.empty()) {
        if (button)
            button->onClick += rt::Delegate<>(
                [self = engine::Ref<Polaroid>(this), landingUrl] {
                    // The handler holds a Ref and tests it, so a click that arrives after the card
                    // is gone does nothing.
                    if (self) self->OpenLandingPage(landingUrl);
                },
                "OpenLandingPage");
        display = Parameter("open_url", landingUrl);
    }
    if (top) top->SetText(topText);
    if (bottomLeft) bottomLeft->SetText(bottomLeftText);
    if (bottomRight) bottomRight->SetText(bottomRightText);
    if (videoPlayer) {
        videoPlayer->SetUrl(videoFile.FullName);
        videoPlayer->aspectRatio = platform::video::VideoAspectRatio::Stretch;
        videoPlayer->Prepare();
    }
    // std::get throws when the parameter holds another type, so each value assigned to display
    // above must stay a string.
    _display = display.Name + "=" + std::get<std::string>(display.Value);
    ULog::LogEvent("app_polaroid_display", {Parameter("title_text", topText), Parameter("body_text", bottomLeftText),
                                            Parameter("video_url", videoUrl), display});
}

// The page comes from the server's reply: only a web address is opened.
void Polaroid::OpenLandingPage(const std::string& landingUrl) {
    if (!SharedSDK::Scripts::Utility::UrlGuard::IsWebAddress(landingUrl)) {
        ULog::LogError("Polaroid: will not open '" + Logging::LogRedaction::WithoutQueryValues(landingUrl) +
                       "': only web addresses are opened");
        return;
    }
    engine::Application::OpenURL(landingUrl);
    ULog::LogEvent("app_polaroid_click", "open_url", landingUrl);
}

void Polaroid::OnVideoPrepared(VideoPlayer* source) {
    // Each side falls back on its own: a reported 0 × 120 gives a 200 × 120 texture.
    const int width = source->width() == 0 ? kFALLBACK_WIDTH : source->width();
    const int height = source->height() == 0 ? kFALLBACK_HEIGHT : source->height();
    // A later preparation reuses the first texture and its size.
    if (!_renderTexture) _renderTexture = engine::RenderTexture::Make(width, height, kRENDER_TEXTURE_BPP);
    if (!_renderTexture->IsCreated()) _renderTexture->Create();
    source->SetTargetTexture(_renderTexture.Get());
    if (rawImage) rawImage->SetTexture(_renderTexture.Get());
    source->Play();
}

} // namespace VantorSDK::Scripts::CrossPromotion
