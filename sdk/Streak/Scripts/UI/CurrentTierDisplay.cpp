/*
 * Refreshes the tier view in a fixed order: daily consumption, bonus panel, then title and badge.
 * UpdateProgress stores the new level and starts the coroutine, which reads the level back from
 * _currentLevel, so the field must be set first. CreateBadgeAsync does the last part and also
 * serves ReplaceCurrentTierBadgeFireAndForget, which repeats it without comparing levels. Both
 * fire-and-forget paths settle their inner tasks and log a failure.
 */
#include "sdk/Streak/Scripts/UI/CurrentTierDisplay.h"

#include "runtime/BoundTask.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/UI/BonusPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"

namespace VantorSDK::Streak::Scripts::UI {

namespace {
VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<CurrentTierDisplay>();
}
} // namespace

rt::Task<> CurrentTierDisplay::SetupAsync(int dailyConsumptionRate) {
    if (!consumptionPanelDisplay) return rt::CompletedTask();
    return consumptionPanelDisplay->SetupAsync(dailyConsumptionRate);
}

void CurrentTierDisplay::UpdateProgress(const VantorSDK::Scripts::Data::Model::StreakConfig& config) {
    const auto& level = config.CurrentLevel();
    // Only the level number is compared: a new rate or percentage under the same number does not
    // start a refresh, and neither does a repeat call after a failed one.
    if (_currentLevel && _currentLevel->Level == level.Level) return;
    _currentLevel = level; // before any wait, so a second call for the tier does nothing
    _pending = UpdateProgressAsync(engine::Ref<CurrentTierDisplay>(this));
    rt::Forget(_pending, "CurrentTierDisplay.UpdateProgress");
}

rt::BoundTask<void> CurrentTierDisplay::UpdateProgressAsync(engine::Ref<CurrentTierDisplay> self) {
    auto consumption = self->SetupAsync(self->_currentLevel->TokenConsumptionRate);
    rt::Settled<void> shown = co_await rt::Settle(consumption);
    std::exception_ptr failure = shown.Failure();
    // A failed consumption step skips the panel and the badge.
    if (!failure) {
        if (self->bonusPanelDisplay) self->bonusPanelDisplay->Setup(*self->_currentLevel);
        auto badge = self->CreateCurrentProgressionBadgeAsync();
        rt::Settled<void> created = co_await rt::Settle(badge);
        failure = created.Failure();
    }
    if (failure) Log().Log(failure, "UpdateProgress");
}

rt::Task<> CurrentTierDisplay::CreateCurrentProgressionBadgeAsync() {
    return CreateBadgeAsync(engine::Ref<CurrentTierDisplay>(this));
}

rt::Task<> CurrentTierDisplay::CreateBadgeAsync(engine::Ref<CurrentTierDisplay> self) {
    if (!self->_currentLevel) co_return;
    // Copied because UpdateProgress may replace _currentLevel while the badge loads.
    const auto level = *self->_currentLevel;
    if (self->currentLevelNameText && self->theme) self->currentLevelNameText->SetText(self->theme->GetTierTitle(level.Level));
    if (self->bonusPanelDisplay) self->bonusPanelDisplay->Setup(level);
    if (!self->badgeLoader) co_return;
    auto load = self->badgeLoader->LoadAsync(level);
    // A failed load throws here and passes to the awaiting caller; the callers in this class
    // settle and log it.
    BadgeDisplay* badge = co_await load;
    (void)badge;
}

void CurrentTierDisplay::ReplaceCurrentTierBadgeFireAndForget() {
    rt::Forget(ReplaceBadgeAsync(engine::Ref<CurrentTierDisplay>(this)), "CurrentTierDisplay.ReplaceCurrentTierBadgeFireAndForget");
}

rt::Task<> CurrentTierDisplay::ReplaceBadgeAsync(engine::Ref<CurrentTierDisplay> self) {
    auto replaced = self->CreateCurrentProgressionBadgeAsync();
    rt::Settled<void> done = co_await rt::Settle(replaced);
    if (done.Failure()) Log().Log(done.Failure(), "ReplaceCurrentTierBadgeFireAndForget");
}

} // namespace VantorSDK::Streak::Scripts::UI
