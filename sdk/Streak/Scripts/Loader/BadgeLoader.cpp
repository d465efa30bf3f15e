/*
 * Swaps the badge in a container for the one of the requested tier, keeping the stored handle and
 * tier number in step. Both ways to start a load end in LoadBadgeAsync, which queues on a one-slot
 * semaphore, starts the theme's instantiation, awaits it, then records the tier and runs the setup
 * callback. LoadFireAndForget goes through LoadAndReportAsync, which turns failures into log
 * entries. The component can be destroyed during an await, so the coroutines hold it through a Ref
 * and check the token or the Ref before using it again.
 */
#include "sdk/Streak/Scripts/Loader/BadgeLoader.h"

#include "SharedSDK/Scripts/Extensions/TransformExtensions.h"
#include "engine/GameObject.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Extensions/AsyncOperationExtensions.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Streak/Scripts/Data/StreakTheme.h"
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"

namespace VantorSDK::Streak::Scripts::Loader {

namespace {

using VantorSDK::Scripts::Logging::ULog;

const char* const kCanceled = "badge load canceled";

bool IsCancellation(const std::exception_ptr& failure) {
    return rt::ExceptionAs<rt::OperationCanceledException>(failure) != nullptr;
}

} // namespace

// Resets the tier together with the handle: a leftover tier would make the next request for it
// match in LoadBadgeAsync and return no badge.
void BadgeLoader::ReleaseBadge() {
    VantorSDK::Scripts::Extensions::AsyncOperationExtensions::ReleaseInstantiatedAsset(_badgeDisplayHandle);
    _badgeDisplayHandle = {};
    _currentLevel = -1;
}

void BadgeLoader::DestroyPlaceholders() {
    if (badgeContainer) SharedSDK::Scripts::Extensions::TransformExtensions::DestroyPlaceholderChildren(badgeContainer.Get());
}

UI::BadgeDisplay* BadgeLoader::GetBadgeInstance() const {
    return _badgeDisplayHandle.IsValid() ? _badgeDisplayHandle.Result() : nullptr;
}

void BadgeLoader::OnDestroy() { ReleaseBadge(); }

rt::Task<UI::BadgeDisplay*> BadgeLoader::LoadAsync(StreakLevel forLevel, BadgeSetup setup) {
    // The semaphore travels as its own shared_ptr, so a load still queued keeps it alive after the
    // component is destroyed.
    return LoadBadgeAsync(engine::Ref<BadgeLoader>(this), _loadSemaphore, std::move(forLevel), std::move(setup));
}

// A plain task: a loader that went while loading must still release what arrives.
rt::Task<UI::BadgeDisplay*> BadgeLoader::LoadBadgeAsync(engine::Ref<BadgeLoader> self,
                                                       std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> semaphore,
                                                       StreakLevel forLevel, BadgeSetup setup) {
    rt::CancellationToken token = self->destroyCancellationToken();
    auto slot = rt::Until(semaphore->WaitAsync(), token);
    rt::Settled<void> waited = co_await rt::Settle(slot);
    if (!waited) throw rt::TaskCanceledException(kCanceled);
    VantorSDK::Scripts::General::HeldSlot held(semaphore);
    platform::addressables::AsyncOperationHandle<UI::BadgeDisplay*> loading;
    std::exception_ptr failure;
    try {
        if (token.IsCancellationRequested()) throw rt::TaskCanceledException(kCanceled);
        // Compared only once the slot is held: a second request for tier 3 made while tier 3 loads
        // waits, finds _currentLevel at 3 and returns the same badge without running its setup.
        if (forLevel.Level == self->_currentLevel) co_return self->GetBadgeInstance();
        if (!self->theme) throw rt::InvalidOperationException("the badge loader has no theme");
        // The old handle stays in the field until the new load has started. If
        // InstantiateBadgeAsync throws, the cleanup at the end releases the old badge through that
        // field.
        auto old = self->_badgeDisplayHandle;
        loading = self->theme->InstantiateBadgeAsync(forLevel.Level, self->badgeContainer.Get(), false);
        self->_badgeDisplayHandle = loading;
        VantorSDK::Scripts::Extensions::AsyncOperationExtensions::ReleaseInstantiatedAsset(old);
        // No tier counts as loaded until the new badge arrives: going from 2 to 3, CurrentLevel
        // reads -1 in between.
        self->_currentLevel = -1;
        self->DestroyPlaceholders();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        auto arrival = loading.Task();
        // Settling gives the outcome as a value, so the token is checked before a failure is
        // looked at or self is used.
        rt::Settled<UI::BadgeDisplay*> arrived = co_await rt::Settle(arrival);
        if (token.IsCancellationRequested()) {
            // The loader went meanwhile: what arrived goes too.
            VantorSDK::Scripts::Extensions::AsyncOperationExtensions::ReleaseInstantiatedAsset(loading);
            co_return nullptr;
        }
        try {
            if (!arrived) std::rethrow_exception(arrived.Failure());
            UI::BadgeDisplay* badge = arrived.Value();
            if (!badge) throw rt::InvalidOperationException(rt::Format("failed to load badge for tier {0}", forLevel.Level));
            // Set before the callback, so a setup that asks for CurrentLevel sees the new tier; if
            // the callback throws, ReleaseBadge below puts it back to -1.
            self->_currentLevel = forLevel.Level;
            if (setup) setup(badge, forLevel);
            else self->DefaultBadgeSetup(badge, forLevel);
            co_return badge;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Reached only on failure. A live loader is left with no badge at all; for one that is gone,
    // the local handle is the only way to what was loaded.
    if (self) {
        self->ReleaseBadge();
        self->DestroyPlaceholders();
    } else {
        VantorSDK::Scripts::Extensions::AsyncOperationExtensions::ReleaseInstantiatedAsset(loading);
    }
    ULog::Log(failure, "StreakDashboardDisplay:LoadBadge", false, true);
    std::rethrow_exception(failure);
}

void BadgeLoader::LoadFireAndForget(StreakLevel level, BadgeSetup onBadgeLoaded) {
    _pending = LoadAndReportAsync(engine::Ref<BadgeLoader>(this), std::move(level), std::move(onBadgeLoaded));
    rt::Forget(_pending, "BadgeLoader.LoadFireAndForget");
}

rt::Task<> BadgeLoader::LoadAndReportAsync(engine::Ref<BadgeLoader> self, StreakLevel level, BadgeSetup onBadgeLoaded) {
    auto load = self->LoadAsync(std::move(level), std::move(onBadgeLoaded));
    // Settled, not awaited directly, so a failed load is reported here and does not make the
    // pending task fail too.
    rt::Settled<UI::BadgeDisplay*> loaded = co_await rt::Settle(load);
    if (loaded) co_return;
    if (IsCancellation(loaded.Failure())) ULog::LogWarning("badge load was cancelled");
    else ULog::Log(loaded.Failure(), "StreakDashboardDisplay:LoadFireAndForget", false, true);
    if (self) {
        self->DestroyPlaceholders();
        self->ReleaseBadge();
    }
}

void BadgeLoader::DefaultBadgeSetup(UI::BadgeDisplay* badge, const StreakLevel& level) {
    if (!badge) return;
    badge->Setup(false, level.RewardPercentage, false, 0);
    // A level of 0 still has its badge loaded and set up, but hidden; the return also skips the
    // flash.
    if (level.Level < 1) {
        badge->gameObject()->SetActive(false);
        return;
    }
    if (gameObject()->activeInHierarchy() && flashOnNewLevel) badge->Flash();
}

} // namespace VantorSDK::Streak::Scripts::Loader
