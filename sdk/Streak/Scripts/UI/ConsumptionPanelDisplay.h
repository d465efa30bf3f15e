#pragma once
// The panel that reads how many tokens a tier takes each day ("-2") beside the token icon.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}
namespace VantorSDK::Streak::Scripts::Loader {
class RewardLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class ConsumptionPanelDisplay : public engine::Component {
public:
    static constexpr const char* kDAILY_CONSUMPTION_TEXT_FORMAT = "-{0}";

    engine::Ref<engine::TextLabel> consumptionText;
    engine::Ref<Loader::RewardLoader> rewardLoader;
    engine::Ref<Data::StreakTheme> theme;

    // The rate's text, then the token icon; a failed icon load is logged, never passed on.
    rt::Task<> SetupAsync(int dailyConsumptionRate);

private:
    static rt::Task<> LoadIconAsync(engine::Ref<ConsumptionPanelDisplay> self);
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::ConsumptionPanelDisplay, "VantorSDK.Streak.Scripts.UI.ConsumptionPanelDisplay")
