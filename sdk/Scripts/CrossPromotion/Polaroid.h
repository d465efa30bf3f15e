#pragma once
// The dashboard's polaroid card: a promoted game's video with a title line and two captions. A tap
// launches the game or opens its store or landing page (a card for an app), opens a plain landing page
// (a card without one; only a web address is opened), or does nothing. The card reports its display once
// it is made and its taps. The video renders into a texture of the size it reports (200 × 200 when it
// reports none), made at the first preparation and released with the card; playback resumes when the app
// is focused again.
#include "engine/Component.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "platform/video/VideoPlayer.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Cache/FileEntry.h"

#include <string>

namespace VantorSDK::Scripts::CrossPromotion {

class Polaroid : public engine::Component {
public:
    static constexpr int kFALLBACK_WIDTH = 200;
    static constexpr int kFALLBACK_HEIGHT = 200;
    static constexpr int kRENDER_TEXTURE_BPP = 24;

    engine::Ref<engine::TextLabel> top;
    engine::Ref<engine::TextLabel> bottomLeft;
    engine::Ref<engine::TextLabel> bottomRight;
    engine::Ref<platform::video::VideoPlayer> videoPlayer;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Button> button;

    void CreatePolaroid(const Data::Cache::FileEntry& videoFile, const std::string& videoUrl, const std::string& landingUrl,
                        const std::string& bundleId, const std::string& topText, const std::string& bottomLeftText,
                        const std::string& bottomRightText);
    void OnVideoPrepared(platform::video::VideoPlayer* source);

    engine::RenderTexture* renderTexture() const { return _renderTexture.Get(); }
    // The display event's last parameter, "name=value" ("error_code=null" for a card without a link).
    const std::string& display() const { return _display; }

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;

private:
    void OpenLandingPage(const std::string& landingUrl);
    engine::Ref<engine::RenderTexture> _renderTexture;
    std::string _display;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::Polaroid, "VantorSDK.Scripts.CrossPromotion.Polaroid")
