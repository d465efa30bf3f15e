#pragma once
// Called by the loading screen's animation: hides the loading view and switches whether the screen
// blocks pointer input.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "platform/navigation/View.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Loading {

class AnimationUnload : public engine::Component {
public:
    engine::Ref<platform::navigation::View> Loading;
    engine::Ref<engine::CanvasGroup> _canvasGroup; // optional

    // Hides the view with its animation.
    void UnloadLoadingScreen();
    // Nothing without a canvas group.
    void SetRaycastBlocking(bool blockRaycasts);

    // The animation events of the same names.
    void Awake() override;
};

} // namespace VantorSDK::Scripts::Loading

RT_TYPE_NAME(VantorSDK::Scripts::Loading::AnimationUnload, "VantorSDK.Scripts.Loading.AnimationUnload")
