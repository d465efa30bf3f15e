/*
 * Writes the two texts, builds the tier rows and then starts the consumption panel, whose task is
 * kept in _pending for PendingSetup to expose. The current level's consumption rate is read once
 * and serves both the missed-day text and the panel.
 */
#include "sdk/Streak/Scripts/UI/Window/StreakInfoWindow.h"

#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"
#include "engine/GameObject.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/TierInfoDisplay.h"

namespace VantorSDK::Streak::Scripts::UI {

void StreakInfoWindow::Setup(const VantorSDK::Scripts::Data::Model::StreakConfig& config) {
    const int rate = config.CurrentLevel().TokenConsumptionRate;
    if (theme) {
        if (missedDayText) missedDayText->SetText(rt::Format(theme->MissedDayInfoText, rate));
        if (collectIntervalHeaderText)
            collectIntervalHeaderText->SetText(rt::Format(theme->CollectionIntervalText, config.RedeemIntervalDays));
    }
    if (tierListContainer) {
        SharedSDK::Scripts::Extensions::TransformExtensions::DestroyPlaceholderChildren(tierListContainer.Get());
        // Rows are added in the order of config.Levels, after whatever the list still holds, so a
        // second Setup would append another set.
        for (const auto& level : config.Levels) {
            engine::GameObject* row = engine::Object::Instantiate(tierInfoDisplayTemplate, tierListContainer.Get());
            if (auto* display = row ? row->GetComponent<TierInfoDisplay>() : nullptr) display->Setup(level);
        }
    }
    _pending = ShowConsumptionAsync(engine::Ref<StreakInfoWindow>(this), rate);
    rt::Forget(_pending, "StreakInfoWindow.Setup");
}

rt::Task<> StreakInfoWindow::ShowConsumptionAsync(engine::Ref<StreakInfoWindow> self, int rate) {
    // Static, with the window passed as a Ref, so the coroutine's frame holds its own reference.
    if (!self->consumptionPanelDisplay) co_return;
    auto shown = self->consumptionPanelDisplay->SetupAsync(rate);
    // Settle turns a failure into a value to log here. Nothing of the window is used after this
    // wait, so it may be destroyed meanwhile.
    rt::Settled<void> done = co_await rt::Settle(shown);
    if (done.Failure()) VantorSDK::Scripts::Logging::ULog::Log(done.Failure(), "StreakInfoWindow", false, true);
}

void StreakInfoWindow::DestroySelf() { engine::Object::Destroy(gameObject()); }

} // namespace VantorSDK::Streak::Scripts::UI
