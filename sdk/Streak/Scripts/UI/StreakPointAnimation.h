#pragma once
// The in-game streak-point animation of a won level. Its least form: the object the loader places; the
// flight of the level's streak points comes with the panel.
#include "engine/Component.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Streak::Scripts::UI {

class StreakPointAnimation : public engine::Component {};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakPointAnimation, "VantorSDK.Streak.Scripts.UI.StreakPointAnimation")
