#pragma once
// Loads the badge of one streak tier into its container from the theme, and keeps it while the tier stays
// the same: a new tier's badge replaces the old one (and flashes, when asked), the same tier's is reused.
// Loads run one at a time; the loader releases its badge when it goes, and a load it outlived releases
// what arrives. Main thread only.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "platform/addressables/AsyncOperationHandle.h"
#include "runtime/Task.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/StreakLevel.h"
#include "sdk/Scripts/General/AsyncSemaphore.h"

#include <functional>
#include <memory>

namespace VantorSDK::Streak::Scripts::Data {
class StreakTheme;
}
namespace VantorSDK::Streak::Scripts::UI {
class BadgeDisplay;
}

namespace VantorSDK::Streak::Scripts::Loader {

class BadgeLoader : public engine::Component {
public:
    using StreakLevel = VantorSDK::Scripts::Data::Model::StreakLevel;
    using BadgeSetup = std::function<void(UI::BadgeDisplay*, const StreakLevel&)>;

    // Editor-set.
    engine::Ref<engine::Transform> badgeContainer;
    engine::Ref<Data::StreakTheme> theme;
    bool flashOnNewLevel = true;

    // Starts a load without waiting; its failure is logged, a cancellation warned about.
    void LoadFireAndForget(StreakLevel level, BadgeSetup onBadgeLoaded);
    // The tier's badge, loaded or reused, set up by setup (DefaultBadgeSetup when none). Fails with
    // TaskCanceledException "badge load canceled" once the loader is gone.
    rt::Task<UI::BadgeDisplay*> LoadAsync(StreakLevel forLevel, BadgeSetup setup = nullptr);
    // No percentage or requirement; hidden below tier 1, else flashed when asked and the loader is active.
    void DefaultBadgeSetup(UI::BadgeDisplay* badge, const StreakLevel& level);
    UI::BadgeDisplay* GetBadgeInstance() const;
    // The tier of the loaded badge, -1 before any.
    int CurrentLevel() const { return _currentLevel; }
    // The load last started, for callers that wait for it.
    const rt::Task<>& PendingLoad() const { return _pending; }

    void OnDestroy() override;

private:
    static rt::Task<UI::BadgeDisplay*> LoadBadgeAsync(engine::Ref<BadgeLoader> self,
                                                     std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> semaphore,
                                                     StreakLevel forLevel, BadgeSetup setup);
    static rt::Task<> LoadAndReportAsync(engine::Ref<BadgeLoader> self, StreakLevel level, BadgeSetup onBadgeLoaded);
    void ReleaseBadge();
    void DestroyPlaceholders();

    std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> _loadSemaphore =
        std::make_shared<VantorSDK::Scripts::General::AsyncSemaphore>(1, 1);
    platform::addressables::AsyncOperationHandle<UI::BadgeDisplay*> _badgeDisplayHandle;
    int _currentLevel = -1;
    rt::Task<> _pending = rt::CompletedTask();
};

} // namespace VantorSDK::Streak::Scripts::Loader

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Loader::BadgeLoader, "VantorSDK.Streak.Scripts.Loader.BadgeLoader")
