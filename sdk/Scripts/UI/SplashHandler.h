#pragma once
// The splash scene's controller. Here only its first-open terms popup's agree button and the static
// event the terms service listens to.
#include "engine/Component.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class SplashHandler : public engine::Component {
public:
    using FirstOpenEvents = rt::Event<>;

    // Raised when the player presses agree on the first-open terms popup.
    static FirstOpenEvents& AgreedToTerms();

    // The agree button of the terms popup.
    void OnAgreeButtonPressed();
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SplashHandler, "VantorSDK.Scripts.UI.SplashHandler")
