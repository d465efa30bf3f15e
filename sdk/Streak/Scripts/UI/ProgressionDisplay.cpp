/*
 * Builds the tier ladder from a streak configuration and keeps it in step with later ones.
 * SetupAsync stores the configuration, loads badges, mascot, receptacle and tier panel side by
 * side, and ends in UpdateProgress, which fills in the values. Later configurations go straight to
 * UpdateProgress, while CollectReward first raises the stored token count and leaves the refresh
 * to the receptacle's callback. The loading steps read the shared _streakConfig, so it has to be
 * set before they start, and _mascotHandle tells a finished mascot load whether it is still the
 * current one.
 */
#include "sdk/Streak/Scripts/UI/ProgressionDisplay.h"

#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/tweening/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Scripts/Logging/LogPrefixer.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"
#include "sdk/Streak/Scripts/UI/ConsumptionPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/CurrentTierDisplay.h"
#include "sdk/Streak/Scripts/UI/MascotDisplay.h"
#include "sdk/Streak/Scripts/UI/StreakRewardReceptacle.h"

#include <algorithm>

namespace VantorSDK::Streak::Scripts::UI {

namespace {

using SharedSDK::Scripts::Extensions::TransformExtensions;
using VantorSDK::Scripts::Extensions::AsyncOperationExtensions;

VantorSDK::Scripts::Logging::LogPrefixer& Log() {
    return VantorSDK::Scripts::Logging::LogPrefixer::Get<ProgressionDisplay>();
}

} // namespace

// Gives 0 when there is no configuration or it has no levels.
int ProgressionDisplay::CurrentTier() const {
    return _streakConfig && !_streakConfig->IsEmpty() ? _streakConfig->CurrentLevel().Level : 0;
}

// This is not a coroutine itself, so a null or empty configuration throws straight to the caller
// and not through the returned task.
rt::Task<> ProgressionDisplay::SetupAsync(StreakConfigPtr streakConfig) {
    if (!streakConfig) throw rt::ArgumentNullException("streakConfig");
    if (streakConfig->IsEmpty()) throw rt::InvalidOperationException("the streak configuration has no levels");
    _streakConfig = std::move(streakConfig);
    // Forgetting the last level makes the UpdateProgress at the end of the sequence see a tier
    // change even when the tier is the same. The mascot is not loaded twice by that, since
    // _mascotLevel already matches by then.
    _currentStreakLevel.reset();
    return SetupSequenceAsync(engine::Ref<ProgressionDisplay>(this));
}

rt::BoundTask<void> ProgressionDisplay::SetupSequenceAsync(engine::Ref<ProgressionDisplay> self) {
    std::vector<rt::Task<>> parts;
    parts.push_back(CreateProgressionBadgesAsync(self));
    self->_pendingBackground = CreateBackgroundAsync(self);
    parts.push_back(self->_pendingBackground);
    const int tier = self->CurrentTier();
    // A part that is not set contributes a finished task, so the wait below covers just the parts
    // that exist.
    parts.push_back(self->streakRewardReceptacle ? self->streakRewardReceptacle->SetupAsync(tier) : rt::CompletedTask());
    const int rate = self->_streakConfig->CurrentLevel().TokenConsumptionRate;
    parts.push_back(self->currentTierDisplay ? self->currentTierDisplay->SetupAsync(rate) : rt::CompletedTask());
    auto all = rt::WhenAll(std::move(parts));
    co_await all;
    // The bar is put to 0 before UpdateProgress gives it the real value, so it runs up from the
    // start after each setup.
    if (self->progressBar) self->progressBar->SetProgress(0, true, true);
    self->UpdateProgress(self->_streakConfig);
}

rt::BoundTask<void> ProgressionDisplay::CreateProgressionBadgesAsync(engine::Ref<ProgressionDisplay> self) {
    engine::RectTransform* container = self->progressionBadgeContainer.Get();
    if (!container) throw rt::InvalidOperationException("the progression display has no badge container");
    // A copy, because _streakConfig can be replaced while the badges load and the second loop must
    // use the same levels as the first.
    const auto levels = self->_streakConfig->Levels;
    const float width = container->rect().width;
    const float top = static_cast<float>(levels.back().RequiredTokens);
    TransformExtensions::DestroyPlaceholderChildren(container);
    // Loaders from an earlier setup are reused, and only the difference is created or destroyed.
    // Going from four tiers to two keeps the first two loaders and drops the last two, so index i
    // stays the loader of level i.
    while (self->_badgeLoaders.size() < levels.size()) {
        engine::GameObject* made = engine::Object::Instantiate(engine::Prefab(self->badgeLoaderTemplate), container);
        auto* loader = made ? made->GetComponent<Loader::BadgeLoader>() : nullptr;
        if (!loader) throw rt::InvalidOperationException("the badge loader template has no badge loader");
        self->_badgeLoaders.emplace_back(loader);
    }
    while (self->_badgeLoaders.size() > levels.size()) {
        if (auto& last = self->_badgeLoaders.back()) engine::Object::Destroy(last->gameObject());
        self->_badgeLoaders.pop_back();
    }
    std::vector<rt::Task<BadgeDisplay*>> loads;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Loader::BadgeLoader* loader = self->_badgeLoaders[i].Get();
        if (!loader) throw rt::InvalidOperationException("a badge loader went");
        // The ladder spans 0 to the top requirement over the container's width, centred on it.
        const float x = width * (static_cast<float>(levels[i].RequiredTokens) / top) - width * 0.5f;
        // For a width of 400 and a top requirement of 500, a tier at 100 tokens lands at 400 * 0.2
        // - 200 = -120.
        if (auto* rect = loader->gameObject()->GetComponent<engine::RectTransform>()) rect->SetAnchoredPosition({x, 0});
        // Loaders stay hidden until all badges have arrived and are then shown together in the
        // loop below.
        loader->gameObject()->SetActive(false);
        auto load = loader->LoadAsync(levels[i], [](BadgeDisplay*, const StreakLevel&) {});
        loads.push_back(load);
    }
    auto all = rt::WhenAll(std::move(loads));
    std::vector<BadgeDisplay*> loaded = co_await all;
    (void)loaded;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        Loader::BadgeLoader* loader = self->_badgeLoaders[i].Get();
        // A loader may have been destroyed during the wait; its tier is skipped.
        if (!loader) continue;
        loader->gameObject()->SetActive(true);
        BadgeDisplay* badge = loader->GetBadgeInstance();
        if (!badge) continue;
        badge->gameObject()->SetName(rt::Format("badge.{0}", i));
        badge->Setup(false, levels[i].RewardPercentage, true, levels[i].RequiredTokens);
        // A tier that needs 0 tokens shows no badge, but its loader keeps its place in the list so
        // that the indices still match the tiers.
        badge->gameObject()->SetActive(levels[i].RequiredTokens > 0);
    }
    if (self->progressionBadgeContainer) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(self->progressionBadgeContainer.Get());
}

// Replaces the mascot with the one of the current tier. _mascotLevel is set only after a
// successful load, so after a failure it stays -1 and the next call tries again, even for the same
// tier.
rt::Task<> ProgressionDisplay::CreateBackgroundAsync(engine::Ref<ProgressionDisplay> self) {
    if (!self || !self->_streakConfig || self->_streakConfig->IsEmpty()) co_return;
    const int level = self->_streakConfig->CurrentLevel().Level;
    if (level == self->_mascotLevel) co_return;
    self->DestroyBackground();
    if (!self->mascotContainer || !self->theme) throw rt::InvalidOperationException("the progression display has no mascot container or theme");
    self->mascotContainer->gameObject()->SetActive(false);
    auto handle = self->theme->InstantiateMascotAsync(level, self->mascotContainer.Get(), false);
    // Stored before the wait: a later call or OnDestroy overwrites it, and the comparison after
    // the wait then shows that this load is out of date.
    self->_mascotHandle = handle;
    auto arrival = handle.Task();
    // Settle hands a failure over as a value, so the check for an outdated load comes first and
    // its handle is released even if the load failed.
    rt::Settled<MascotDisplay*> arrived = co_await rt::Settle(arrival);
    if (!self || !(self->_mascotHandle == handle)) {
        // The display went, or a later tier's mascot replaced this one while it loaded.
        AsyncOperationExtensions::ReleaseInstantiatedAsset(handle);
        co_return;
    }
    if (!arrived) std::rethrow_exception(arrived.Failure());
    if (!arrived.Value()) throw rt::InvalidOperationException(rt::Format("failed to load the mascot of tier {0}", level));
    self->_mascot = arrived.Value();
    self->mascotContainer->gameObject()->SetActive(true);
    self->_mascotLevel = level;
}

// Also cancels the claim of a load under way: with _mascotHandle emptied, that load no longer
// matches and releases its own mascot. The level -1 matches no tier, so the next request loads
// afresh.
void ProgressionDisplay::DestroyBackground() {
    AsyncOperationExtensions::ReleaseInstantiatedAsset(_mascotHandle);
    _mascotHandle = {};
    _mascot = nullptr;
    _mascotLevel = -1;
    if (mascotContainer) TransformExtensions::DestroyAllChildren(mascotContainer.Get());
}

// Waits for work nobody else awaits and logs its failure. The returned task completes normally
// either way, so waiting on PendingBackground after a refresh does not tell whether the load
// worked.
rt::Task<> ProgressionDisplay::LoggedAsync(rt::Task<> work, std::string source) {
    rt::Settled<void> done = co_await rt::Settle(work);
    if (done.Failure()) Log().Log(done.Failure(), source);
}

void ProgressionDisplay::UpdateProgress(StreakConfigPtr updatedConfig) {
    if (!updatedConfig || updatedConfig->IsEmpty()) return;
    const StreakLevel& level = updatedConfig->CurrentLevel();
    // Compares the whole level, not just its number. A tier 1 whose percentage goes from 0.1 to
    // 0.3 counts as changed: the receptacle is set up again, while CreateBackgroundAsync returns
    // early and keeps the mascot.
    const bool tierChanged = !_currentStreakLevel || !(*_currentStreakLevel == level);
    // Must come before the mascot call below, which reads its tier from _streakConfig and not from
    // an argument.
    _streakConfig = updatedConfig;
    _currentStreakLevel = level;
    if (tierChanged) {
        _pendingBackground = LoggedAsync(CreateBackgroundAsync(engine::Ref<ProgressionDisplay>(this)),
                                         "ReplaceBackgroundAsyncFireAndForget");
        rt::Forget(_pendingBackground, "ProgressionDisplay.ReplaceBackgroundAsyncFireAndForget");
        if (streakRewardReceptacle)
            rt::Forget(LoggedAsync(streakRewardReceptacle->SetupAsync(level.Level), "UpdateReceptacleAsyncFireAndForget"),
                       "ProgressionDisplay.UpdateReceptacleAsyncFireAndForget");
    }
    if (streakRewardReceptacle) streakRewardReceptacle->SetTokenTotal(updatedConfig->Tokens);
    if (progressionHeaderText && theme) progressionHeaderText->SetText(theme->GetProgressionHeadingText(level.Level));
    if (currentTierDisplay) currentTierDisplay->UpdateProgress(*updatedConfig);
    const float top = static_cast<float>(updatedConfig->Levels.back().RequiredTokens);
    // 120 tokens of 500 give 0.24, and 600 of 500 give 1.2, which is clamped to 1. A ladder whose
    // top requirement is 0 counts as full, which avoids a division by zero.
    const float progress = top > 0 ? static_cast<float>(updatedConfig->Tokens) / top : 1.0f;
    if (progressBar) progressBar->SetProgressValue(std::clamp(progress, 0.0f, 1.0f));
    for (std::size_t i = 0; i < _badgeLoaders.size(); ++i) {
        BadgeDisplay* badge = _badgeLoaders[i] ? _badgeLoaders[i]->GetBadgeInstance() : nullptr;
        // Relies on the loader index being equal to the tier number.
        if (badge) badge->SetHighlighted(static_cast<int>(i) == level.Level, false);
    }
}

void ProgressionDisplay::CollectReward(QuestRewardDisplay* questReward, const Data::QuestCompleteResult& result) {
    if (!_streakConfig) throw rt::InvalidOperationException("the progression display was not set up");
    // The larger total wins, so a result carrying an older, lower total cannot take tokens back.
    // The configuration is shared and const, so a changed one replaces it.
    _streakConfig = _streakConfig->Mutate(_streakConfig->Points, std::max(_streakConfig->Tokens, result.TotalTokens()));
    if (!streakRewardReceptacle) return;
    engine::Ref<ProgressionDisplay> self(this);
    // The callback receives the number of rewards still in flight. With claims totalling 122 and
    // then 250, the first arrival reports 1 and only moves the jar to 122; the second reports 0
    // and refreshes the ladder with the stored 250. The Ref covers a display destroyed during the
    // flight.
    streakRewardReceptacle->AcceptRewardIntoReceptacle(questReward, result, [self, result](int pending) {
        if (!self) return;
        if (MascotDisplay* mascot = self->_mascot.Get()) mascot->QueueReactionTo(result.Reward());
        if (pending <= 0) {
            self->UpdateProgress(self->_streakConfig);
        } else if (self->streakRewardReceptacle) {
            self->streakRewardReceptacle->SetTokenTotal(result.TotalTokens());
        }
    });
}

void ProgressionDisplay::TestTier(int whichTier) {
    if (SharedSDK::Scripts::Build::EnvironmentHelper::IsProduction())
        throw rt::InvalidOperationException("can't test tiers in production");
    if (!_streakConfig || whichTier < 0 || whichTier >= static_cast<int>(_streakConfig->Levels.size()))
        throw rt::ArgumentOutOfRangeException("whichTier");
    engine::Console::LogWarning(rt::Format("Testing tier: {0} (faked)", whichTier));
    // The faked token count, exactly the tier's requirement, stays in _streakConfig until another
    // configuration replaces it.
    _streakConfig = _streakConfig->Mutate(_streakConfig->Points,
                                          _streakConfig->Levels[static_cast<std::size_t>(whichTier)].RequiredTokens);
    UpdateProgress(_streakConfig);
}

void ProgressionDisplay::OnDestroy() {
    engine::Tweens::Kill(engine::TweenId(this));
    DestroyBackground();
}

} // namespace VantorSDK::Streak::Scripts::UI
