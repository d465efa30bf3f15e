#pragma once
// One banner of the more-games panel: the promoted game's picture and a button labelled "Play Now" when
// the game is installed and "Download" otherwise, which launches it or opens its store page; the running
// game's own banner only closes the panel (the scene object "More Vantor Games").
#include "engine/Component.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::CrossPromotion {

class Banner : public engine::Component {
public:
    static constexpr const char* kMoreGamesWindow = "More Vantor Games";

    engine::Ref<engine::Image> bannerImg;
    engine::Ref<engine::Button> bannerBtn;
    engine::Ref<engine::TextLabel> bannerBtnLabel;

    void CreateBanner(engine::Sprite* sprite, const std::string& bundleId, const std::string& landingUrl);
    // The promoted game's bundle id, once created.
    const std::string& bundleId() const { return _bundleId; }
    static void ToggleMoreGamesWindow();

private:
    std::string _bundleId;
};

} // namespace VantorSDK::Scripts::CrossPromotion

RT_TYPE_NAME(VantorSDK::Scripts::CrossPromotion::Banner, "VantorSDK.Scripts.CrossPromotion.Banner")
