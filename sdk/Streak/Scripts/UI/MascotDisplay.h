#pragma once
// A tier's mascot and background behind the progression ladder. Its least form: the tier it shows; its
// reactions come with the progression display.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Streak::Scripts::UI {

class MascotDisplay : public engine::Component {
public:
    int tier = 0;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::MascotDisplay, "VantorSDK.Streak.Scripts.UI.MascotDisplay")
