/*
 * Keeps at most one streak-point panel in the dashboard bar and wires its press to the window
 * loader. A spawn stores its handle before awaiting it, then names, places, fills and shows the
 * panel that arrives; a despawn releases the handle and empties the field. That field is the whole
 * spawn state, read by Spawned and Panel and used to turn away repeated spawns.
 */
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"

#include "SharedSDK/Scripts/Framework/Command.h"
#include "engine/GameObject.h"
#include "sdk/Scripts/AssetLoading/AddressableHelper.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"

namespace VantorSDK::Streak::Scripts::Loader {

using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;

bool DashboardPanelLoader::Spawned() const {
    return _streakDashboardHandle.IsValid() && _streakDashboardHandle.Result() != nullptr;
}

UI::StreakPointPanelDisplay* DashboardPanelLoader::Panel() const { return Spawned() ? _streakDashboardHandle.Result() : nullptr; }

// Acts only on a panel that is already there. The setting is not remembered, so a call made before
// the panel arrives has no effect on it.
void DashboardPanelLoader::AllowPanelToBeTapped(bool allowed) {
    if (auto* panel = Panel()) panel->SetInteractable(allowed);
}

void DashboardPanelLoader::OnButtonPressed() {
    if (windowLoader) windowLoader->SpawnFireAndForget();
}

void DashboardPanelLoader::DoDespawn() {
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_streakDashboardHandle);
    _streakDashboardHandle = {};
}

rt::Task<> DashboardPanelLoader::DoSpawnAsync(UserRewardConfigPtr urc, rt::CancellationToken token) {
    return SpawnPanelAsync(engine::Ref<DashboardPanelLoader>(this), std::move(urc), token);
}

// A plain task: a panel that arrives after its loader went is released here.
rt::Task<> DashboardPanelLoader::SpawnPanelAsync(engine::Ref<DashboardPanelLoader> self, UserRewardConfigPtr urc,
                                                 rt::CancellationToken token) {
    // Tests the handle, not the panel, so a second spawn is also dropped while the first is still
    // loading.
    if (self->_streakDashboardHandle.IsValid()) co_return;
    auto handle = VantorSDK::Scripts::AssetLoading::AddressableHelper::InstantiateAsyncT<UI::StreakPointPanelDisplay>(
        self->streakDashboardDisplay.get(), self->dashboardRightBar.Get(), false);
    self->_streakDashboardHandle = handle;
    auto arrival = handle.Task();
    rt::Settled<UI::StreakPointPanelDisplay*> arrived = co_await rt::Settle(arrival);
    // Comes before any use of self, which may be gone after the await; the release therefore goes
    // through the local handle.
    if (token.IsCancellationRequested()) {
        AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
        co_return;
    }
    UI::StreakPointPanelDisplay* panel = arrived ? arrived.Value() : nullptr;
    // A failed load and an empty result are treated alike: logged, with the task ending normally.
    // DoDespawn empties the handle, otherwise the check at the top would block every later spawn.
    if (!panel) {
        VantorSDK::Scripts::Logging::LogPrefixer::Get<DashboardPanelLoader>().Log(handle, "DoSpawnAsync",
                                                                                  "failed to load streak dashboard display");
        self->DoDespawn();
        co_return;
    }
    panel->gameObject()->SetName("Streak Dashboard Panel Display");
    panel->transform()->SetSiblingIndex(0);
    // Kept inactive until Setup has filled it, so the panel does not appear without its data.
    panel->gameObject()->SetActive(false);
    // The command captures its own reference to the window loader, not self, so a press does not
    // depend on this component still existing.
    engine::Ref<StreakWindowLoader> windowLoader = self->windowLoader;
    panel->Setup(urc, std::make_shared<SharedSDK::Scripts::Framework::Command>([windowLoader] {
        if (windowLoader) windowLoader->SpawnFireAndForget();
    }));
    panel->gameObject()->SetActive(true);
    panel->ShowInstantly();
}

} // namespace VantorSDK::Streak::Scripts::Loader
