#pragma once
// The progression ladder as the streak window lays it out (progress bar, heading, badge strip, mascot,
// current tier panels and the token jar with its kept-streak spawner), and the two templates it makes
// copies of: the badge loader placed once per tier and the kept-streak pop-up.
#include "engine/Transform.h"

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}

namespace VantorSDK::Streak::Scripts::UI {

class ProgressionDisplay;

inline constexpr const char* kBadgeLoaderTemplate = "Prefabs/Streak/Badge Loader";
inline constexpr const char* kKeptStreakPopupTemplate = "Prefabs/Streak/Kept Streak Popup";
// The width of the badge strip.
inline constexpr float kBadgeStripWidth = 800;

// Registers the badge loader and pop-up templates with the running engine.
void RegisterProgressionTemplates();

namespace Parts {
// The ladder under parent, laid out for the theme.
ProgressionDisplay* Progression(engine::Transform* parent, Data::StreakTheme* theme);
} // namespace Parts

} // namespace VantorSDK::Streak::Scripts::UI
