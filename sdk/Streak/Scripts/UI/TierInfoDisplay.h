#pragma once
// One row of the streak info window: a tier's badge with its bonus, its title and its bonus panel.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakLevel.h"

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}
namespace VantorSDK::Streak::Scripts::Loader {
class BadgeLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class BonusPanelDisplay;

class TierInfoDisplay : public engine::Component {
public:
    static constexpr const char* kTIER_TITLE_FORMAT = "{0}";

    engine::Ref<Loader::BadgeLoader> badgeLoader;
    engine::Ref<engine::TextLabel> tierTitleText;
    engine::Ref<BonusPanelDisplay> bonusPanelDisplay;
    engine::Ref<Data::StreakTheme> theme;

    void Setup(const VantorSDK::Scripts::Data::Model::StreakLevel& level);
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::TierInfoDisplay, "VantorSDK.Streak.Scripts.UI.TierInfoDisplay")
