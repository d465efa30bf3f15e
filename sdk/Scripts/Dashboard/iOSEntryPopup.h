#pragma once
// The play-choice popup's look: when it is switched on (or ShowPopup is called) its tab slides up from
// below its resting height while the background fades in, over 0.25 s of game time with an ease in and
// out. The resting height and the background's colour are remembered the first time it shows.
#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Dashboard {

class iOSEntryPopup : public engine::Component {
public:
    static constexpr float POPUP_FADE_TIME = 0.25f;

    // Editor fields.
    engine::Ref<engine::RectTransform> PopupTab;
    engine::Ref<engine::TextLabel> PayToPlay_PriceText;
    engine::Ref<engine::Image> BackgroundFade;

    void ShowPopup();
    void OnEnable() override { ShowPopup(); }

    bool ValuesSet() const { return _valuesSet; }
    float PopupTabHeight() const { return _popupTabHeight; }

private:
    static engine::Routine SlideIn(engine::Ref<iOSEntryPopup> self);
    void Place(float s, float startHeight);

    engine::Color _backgroundFadeColor;
    float _popupTabHeight = 0;
    bool _valuesSet = false;
    engine::Coroutine _slide;
};

} // namespace VantorSDK::Scripts::Dashboard

RT_TYPE_NAME(VantorSDK::Scripts::Dashboard::iOSEntryPopup, "VantorSDK.Scripts.Dashboard.iOSEntryPopup")
