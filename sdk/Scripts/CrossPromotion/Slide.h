#pragma once
// One page of the carousel: a promotion video rendered into a texture of its own that the slide's image
// shows, and a button that launches the promoted game or opens its page ("Play Now" when it is installed,
// "Download" otherwise). A file missing on disk leaves the slide without video. The texture goes with
// the slide.
#include "engine/Component.h"
#include "engine/rendering/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/TextLabel.h"
#include "platform/video/VideoPlayer.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::CrossPromotion {

class Slide : public engine::Component {
public:
    static constexpr int kTextureSize = 480;
    static constexpr int kDepthBits = 24;

    engine::Ref<platform::video::VideoPlayer> videoPlayer;
    engine::Ref<engine::RawImage> rawImage;
    engine::Ref<engine::Button> slideButton;
    engine::Ref<engine::TextLabel> label;

    void CreateSlide(const std::string& videoFilePath, const std::string& bundleID, const std::string& landingUrl);
    void ToggleLoop(bool active);

    void OnDestroy() override;

private:
    engine::Ref<engine::RenderTexture> _renderTexture;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::Slide, "VantorSDK.Scripts.CrossPromotion.Slide")
