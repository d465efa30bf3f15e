#pragma once
// The streak window's tier ladder: one badge per tier along a progress bar (placed at the tier's token
// requirement, the whole width spanning 0 to the last tier's), the current tier's heading, panels and
// mascot, and the token jar. A claimed token or kept-streak reward flies into the jar; the ladder is
// refreshed once no reward is in flight any more, while the jar's total follows each arrival. The mascot
// is reloaded only when the tier number changes. Main thread only.
#include "engine/Component.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "platform/addressables/AsyncOperationHandle.h"
#include "runtime/BoundTask.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakConfig.h"
#include "sdk/Scripts/UI/DelayedProgressBar.h"
#include "sdk/Streak/Scripts/Data/StreakTypes.h"
#include "sdk/Streak/Scripts/UI/MascotDisplay.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}
namespace VantorSDK::Streak::Scripts::Loader {
class BadgeLoader;
}

namespace VantorSDK::Streak::Scripts::UI {

class CurrentTierDisplay;
class MascotDisplay;
class QuestRewardDisplay;
class StreakRewardReceptacle;

class ProgressionDisplay : public engine::Component {
public:
    using StreakConfigPtr = std::shared_ptr<const VantorSDK::Scripts::Data::Model::StreakConfig>;
    using StreakLevel = VantorSDK::Scripts::Data::Model::StreakLevel;

    // Editor-set.
    engine::Ref<StreakRewardReceptacle> streakRewardReceptacle;
    engine::Ref<CurrentTierDisplay> currentTierDisplay;
    engine::Ref<VantorSDK::Scripts::UI::DelayedProgressBar> progressBar;
    engine::Ref<engine::TextLabel> progressionHeaderText;
    engine::Ref<engine::RectTransform> progressionBadgeContainer;
    engine::Ref<engine::RectTransform> mascotContainer;
    engine::Ref<Data::StreakTheme> theme;
    // The template of the badge loaders, one per tier.
    std::string badgeLoaderTemplate;

    // The whole build: badges, mascot, jar and panels; then the bar animates from 0 to the progress. A
    // failed badge or mascot load fails it. A configuration without levels is an invalid operation.
    rt::Task<> SetupAsync(StreakConfigPtr streakConfig);
    // Heading, panels, jar total, bar and badge highlights of the configuration; a tier change also
    // replaces the mascot (when its number changed) and the jar's tier.
    void UpdateProgress(StreakConfigPtr updatedConfig);
    // Sends a claimed reward into the jar; the ladder follows once nothing is in flight.
    void CollectReward(QuestRewardDisplay* questReward, const Data::QuestCompleteResult& result);
    // Developer aid: shows the tier as if its tokens were held; refused in production.
    void TestTier(int whichTier);

    const StreakConfigPtr& ShownConfig() const { return _streakConfig; }
    const std::vector<engine::Ref<Loader::BadgeLoader>>& BadgeLoaders() const { return _badgeLoaders; }
    MascotDisplay* Mascot() const { return _mascot.Get(); }
    int MascotLevel() const { return _mascotLevel; }
    // The mascot replacement last started (for callers that wait for it).
    const rt::Task<>& PendingBackground() const { return _pendingBackground; }

    void OnDestroy() override;

private:
    static rt::BoundTask<void> SetupSequenceAsync(engine::Ref<ProgressionDisplay> self);
    static rt::BoundTask<void> CreateProgressionBadgesAsync(engine::Ref<ProgressionDisplay> self);
    // A plain task: a mascot that arrives after the display went is released here.
    static rt::Task<> CreateBackgroundAsync(engine::Ref<ProgressionDisplay> self);
    static rt::Task<> LoggedAsync(rt::Task<> work, std::string source);
    void DestroyBackground();
    int CurrentTier() const;

    std::vector<engine::Ref<Loader::BadgeLoader>> _badgeLoaders;
    StreakConfigPtr _streakConfig;
    std::optional<StreakLevel> _currentStreakLevel;
    platform::addressables::AsyncOperationHandle<MascotDisplay*> _mascotHandle;
    engine::Ref<MascotDisplay> _mascot;
    int _mascotLevel = -1;
    rt::Task<> _pendingBackground = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::ProgressionDisplay, "VantorSDK.Streak.Scripts.UI.ProgressionDisplay")
