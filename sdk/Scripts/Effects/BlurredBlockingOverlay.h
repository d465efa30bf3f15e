#pragma once
// A blocking overlay whose background blurs in and out through its BlurHelper. It keeps namespace UI
// but sits beside the blur it drives.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Effects/BlurHelper.h"

#include <functional>

namespace VantorSDK::Scripts::UI {

class BlurredBlockingOverlay : public engine::Component {
public:
    engine::Ref<Effects::BlurHelper> blurHelper;

    void Blur(float to, float duration, engine::Ease ease, std::function<void()> onComplete) {
        blurHelper->Blur(to, duration, ease, std::move(onComplete));
    }
    // Starts from the given distortion.
    void Blur(float from, float to, float duration, engine::Ease ease, std::function<void()> onComplete) {
        blurHelper->SetDistortionAmount(from);
        Blur(to, duration, ease, std::move(onComplete));
    }
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::BlurredBlockingOverlay, "VantorSDK.Scripts.UI.BlurredBlockingOverlay")
