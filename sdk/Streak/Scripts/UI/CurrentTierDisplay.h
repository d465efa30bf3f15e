#pragma once
// The streak window's current tier: its title, bonus panel, daily consumption and badge, reloaded only
// when the tier number changes.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "runtime/BoundTask.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"

#include <optional>

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}
namespace VantorSDK::Streak::Scripts::Loader {
class BadgeLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class BonusPanelDisplay;
class ConsumptionPanelDisplay;

class CurrentTierDisplay : public engine::Component {
public:
    engine::Ref<engine::TextLabel> currentLevelNameText;
    engine::Ref<BonusPanelDisplay> bonusPanelDisplay;
    engine::Ref<ConsumptionPanelDisplay> consumptionPanelDisplay;
    engine::Ref<Loader::BadgeLoader> badgeLoader;
    engine::Ref<Data::StreakTheme> theme;

    rt::Task<> SetupAsync(int dailyConsumptionRate);
    // Starts a refresh without waiting; nothing when the tier is the one shown.
    void UpdateProgress(const VantorSDK::Scripts::Data::Model::StreakConfig& config);
    // Title, bonus panel and badge of the tier shown.
    rt::Task<> CreateCurrentProgressionBadgeAsync();
    void ReplaceCurrentTierBadgeFireAndForget();
    const std::optional<VantorSDK::Scripts::Data::Model::StreakLevel>& CurrentLevel() const { return _currentLevel; }
    // The refresh last started, for callers that wait for it.
    const rt::Task<>& PendingUpdate() const { return _pending; }

private:
    static rt::BoundTask<void> UpdateProgressAsync(engine::Ref<CurrentTierDisplay> self);
    static rt::Task<> CreateBadgeAsync(engine::Ref<CurrentTierDisplay> self);
    static rt::Task<> ReplaceBadgeAsync(engine::Ref<CurrentTierDisplay> self);

    std::optional<VantorSDK::Scripts::Data::Model::StreakLevel> _currentLevel;
    rt::Task<> _pending = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::CurrentTierDisplay, "VantorSDK.Streak.Scripts.UI.CurrentTierDisplay")
