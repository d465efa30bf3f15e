#pragma once
// The pieces the streak views' templates are laid out from: an interface object of a size, a label, and
// a quest's progress bar (its gain filling after a pause, then the completion), and the bonus and
// daily-consumption panels (with the consumption panel's icon loader).
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "engine/ui/TextLabel.h"

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}

namespace VantorSDK::Scripts::UI {
class DeltaProgressBar;
}

namespace VantorSDK::Streak::Scripts::UI {

class BonusPanelDisplay;
class ConsumptionPanelDisplay;

namespace Parts {

engine::GameObject* Object(const char* name, engine::Transform* parent, engine::Vector2 size, engine::Vector2 position = {0, 0});
engine::TextLabel* Label(const char* name, engine::Transform* parent, engine::Vector2 position, float fontSize);
VantorSDK::Scripts::UI::DeltaProgressBar* DeltaBar(engine::Transform* parent, engine::Vector2 size, engine::Vector2 position);
BonusPanelDisplay* BonusPanel(engine::Transform* parent, engine::Vector2 position, Data::StreakTheme* theme);
ConsumptionPanelDisplay* ConsumptionPanel(engine::Transform* parent, engine::Vector2 position, Data::StreakTheme* theme);

} // namespace Parts
} // namespace VantorSDK::Streak::Scripts::UI
