#pragma once
// The streak info window: what a missed day costs, how often streak points can be collected, the current
// tier's daily consumption and one row per tier. Made by the streak window's info button, it fills itself
// once and lives until its close button destroys it.
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}

namespace VantorSDK::Streak::Scripts::UI {

class ConsumptionPanelDisplay;

class StreakInfoWindow : public engine::Component {
public:
    engine::Ref<engine::RectTransform> tierListContainer;
    engine::Ref<engine::TextLabel> missedDayText;
    engine::Ref<engine::TextLabel> collectIntervalHeaderText;
    engine::Ref<ConsumptionPanelDisplay> consumptionPanelDisplay;
    // Its root carries a TierInfoDisplay.
    engine::Prefab tierInfoDisplayTemplate;
    engine::Ref<Data::StreakTheme> theme;

    // Fills the texts and the rows, then the consumption panel (not awaited).
    void Setup(const VantorSDK::Scripts::Data::Model::StreakConfig& config);
    void DestroySelf();
    const rt::Task<>& PendingSetup() const { return _pending; }

private:
    static rt::Task<> ShowConsumptionAsync(engine::Ref<StreakInfoWindow> self, int rate);

    rt::Task<> _pending = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::StreakInfoWindow, "VantorSDK.Streak.Scripts.UI.StreakInfoWindow")
