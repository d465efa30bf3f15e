#pragma once
// The panel that reads a tier's bonus ("+25% Vantor Points") in the tier's colours.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakLevel.h"

#include <string>

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}

namespace VantorSDK::Streak::Scripts::UI {

class BonusPanelDisplay : public engine::Component {
public:
    static constexpr const char* kSTREAK_BONUS_TEXT_FORMAT = "+{0:0%} Vantor Points";

    engine::Ref<engine::TextLabel> bonusText;
    engine::Ref<engine::Image> fillImage;
    engine::Ref<engine::Image> borderImage;
    engine::Ref<Data::StreakTheme> theme;

    void Setup(const VantorSDK::Scripts::Data::Model::StreakLevel& level);
    void SetStreakBonusPercentage(const VantorSDK::Scripts::Data::Model::Decimal& percentage);

    // "{0:0%}": the fraction as a whole percentage, halves away from zero (0.125 is 13%).
    static std::string BonusText(const VantorSDK::Scripts::Data::Model::Decimal& percentage);
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::BonusPanelDisplay, "VantorSDK.Streak.Scripts.UI.BonusPanelDisplay")
