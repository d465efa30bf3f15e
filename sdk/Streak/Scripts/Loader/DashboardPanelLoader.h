/*
 * Declares a StreakLoader whose spawn and despawn hooks work on a single addressable handle.
 * DoSpawnAsync passes the work to a static coroutine that fills the handle, DoDespawn empties it,
 * and the public queries read it.
 */
#pragma once
// Spawns the streak-point panel in the dashboard's right-hand bar for a signed-in player; pressing the
// panel opens the streak window through its window loader.
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/AssetLoading/ComponentReference.h"
#include "sdk/Streak/Scripts/Loader/StreakLoader.h"

#include <memory>

namespace VantorSDK::Streak::Scripts::UI {
class StreakPointPanelDisplay;
}

namespace VantorSDK::Streak::Scripts::Loader {

class StreakWindowLoader;

class DashboardPanelLoader : public StreakLoader {
public:
    // Editor-set.
    engine::Ref<engine::Transform> dashboardRightBar;
    // May be left empty: pressing the panel then does nothing.
    engine::Ref<StreakWindowLoader> windowLoader;
    std::shared_ptr<VantorSDK::Scripts::AssetLoading::ComponentReference<UI::StreakPointPanelDisplay>> streakDashboardDisplay;

    void AllowPanelToBeTapped(bool allowed);
    void OnButtonPressed();
    bool Spawned() const override;
    // Null until a spawn has delivered a panel, and again after a despawn.
    UI::StreakPointPanelDisplay* Panel() const;

protected:
    rt::Task<> DoSpawnAsync(UserRewardConfigPtr urc, rt::CancellationToken token) override;
    void DoDespawn() override;

private:
    // Static with a Ref, so the coroutine does not rely on this after an await.
    static rt::Task<> SpawnPanelAsync(engine::Ref<DashboardPanelLoader> self, UserRewardConfigPtr urc,
                                      rt::CancellationToken token);

    // Set as soon as loading starts, so a valid handle does not yet mean a panel.
    platform::addressables::AsyncOperationHandle<UI::StreakPointPanelDisplay*> _streakDashboardHandle;
};

} // namespace VantorSDK::Streak::Scripts::Loader

RT_TYPE_NAME(VantorSDK::Streak::Scripts::Loader::DashboardPanelLoader, "VantorSDK.Streak.Scripts.Loader.DashboardPanelLoader")
