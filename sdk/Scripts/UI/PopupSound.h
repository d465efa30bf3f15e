#pragma once
// Plays the sound service's alert clip each time its object (a popup) is switched on.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class PopupSound : public engine::Component {
public:
    // Without a service in the scene, an error line says so and nothing plays.
    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::PopupSound, "VantorSDK.Scripts.UI.PopupSound")
