/*
 * Turns sign-in changes and direct requests into spawns and despawns of one view, which the
 * derived class makes and removes. A request checks the state at once, then starts a task that
 * queues for the loader's single slot and checks the state again when its turn comes. The tasks
 * share the slot by shared pointer and reach the loader through a Ref, so both can outlive it.
 */
#include "sdk/Streak/Scripts/Loader/StreakLoader.h"

#include "engine/Routine.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Streak::Scripts::Loader {

namespace {

using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Scripts::Logging::ULog;

bool SignedIn() { return UserDataManager::IsCreated() && UserDataManager::Instance()->IsSignedIn(); }

} // namespace

void StreakLoader::OnEnable() {
    UserDataManager::UserLoginStatusChanged += rt::Delegate<bool>::Member<&StreakLoader::OnUserLoginStatusChanged>(this);
    // The event reports changes only, so a player who signed in before this loader was enabled
    // would be missed; the routine reports the current status once the manager exists.
    StartCoroutine(WaitForUserData(engine::Ref<StreakLoader>(this)));
}

void StreakLoader::OnDisable() {
    UserDataManager::UserLoginStatusChanged -= rt::Delegate<bool>::Member<&StreakLoader::OnUserLoginStatusChanged>(this);
}

void StreakLoader::OnDestroy() {
    if (Spawned()) DespawnFireAndForget();
}

engine::Routine StreakLoader::WaitForUserData(engine::Ref<StreakLoader> self) {
    while (!UserDataManager::IsCreated()) co_yield nullptr;
    if (self) self->OnUserLoginStatusChanged(UserDataManager::Instance()->IsSignedIn());
}

void StreakLoader::OnUserLoginStatusChanged(bool isSignedIn) {
    // With the default settings a sign-in does nothing here, and a sign-out removes a view that
    // exists.
    if (Spawned()) {
        if (!isSignedIn && despawnOnSignedOut) DespawnFireAndForget();
    } else if (isSignedIn && spawnOnSignedIn) {
        SpawnFireAndForget();
    }
}

void StreakLoader::SpawnFireAndForget() {
    if (Spawned()) return;
    if (!SignedIn()) {
        // The refusal travels as a failed task, so nothing is thrown at the caller and Pending()
        // keeps the task it had before.
        rt::Forget(rt::FromException<void>(std::make_exception_ptr(rt::InvalidOperationException("user must be signed in"))),
                   "StreakLoader.SpawnFireAndForget");
        return;
    }
    _pending = SpawnAsync(engine::Ref<StreakLoader>(this), _spawnSemaphore);
    rt::Forget(_pending, "StreakLoader.SpawnFireAndForget");
}

void StreakLoader::DespawnFireAndForget() {
    if (!Spawned()) return;
    _pending = DespawnAsync(engine::Ref<StreakLoader>(this), _spawnSemaphore);
    rt::Forget(_pending, "StreakLoader.DespawnFireAndForget");
}

// A plain task: a spawn its loader outlived still ends in order (its view released by DoSpawnAsync).
rt::Task<> StreakLoader::SpawnAsync(engine::Ref<StreakLoader> self,
                                    std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> slot) {
    // Taken before the first wait, while self is known to exist; afterwards the token alone tells
    // whether the loader has gone.
    rt::CancellationToken token = self->destroyCancellationToken();
    auto wait = rt::Until(slot->WaitAsync(), token);
    rt::Settled<void> waited = co_await rt::Settle(wait);
    if (!waited) {
        ULog::Log(waited.Failure(), "Spawn", false, true);
        co_return;
    }
    VantorSDK::Scripts::General::HeldSlot held(slot);
    auto* users = UserDataManager::Instance();
    UserRewardConfigPtr urc = users ? users->UserRewardConfig : nullptr;
    // A failed fetch is not reported here: it leaves urc null, which ends in the error below.
    if (!urc && users) {
        auto fetch = users->GetUserRewardConfig(false);
        rt::Settled<UserRewardConfigPtr> fetched = co_await rt::Settle(fetch);
        if (fetched) urc = fetched.Value();
    }
    // The waits may have changed everything. Of two requests in one frame, both pass the first
    // Spawned() check; the second gets the slot after the first has made its view, and stops here.
    if (!self || token.IsCancellationRequested() || self->Spawned()) co_return;
    if (!urc) {
        ULog::LogError("StreakLoader: cannot spawn because urc is null");
        co_return;
    }
    auto spawn = self->DoSpawnAsync(urc, token);
    rt::Settled<void> spawned = co_await rt::Settle(spawn);
    if (!spawned) ULog::Log(spawned.Failure(), "Spawn", false, true);
}

rt::Task<> StreakLoader::DespawnAsync(engine::Ref<StreakLoader> self,
                                      std::shared_ptr<VantorSDK::Scripts::General::AsyncSemaphore> slot) {
    auto wait = slot->WaitAsync();
    co_await wait;
    VantorSDK::Scripts::General::HeldSlot held(slot);
    if (!self) co_return;
    try {
        // Asked again under the slot, because a despawn queued earlier may already have removed
        // the view.
        if (self->Spawned()) self->DoDespawn();
    } catch (...) {
        ULog::Log(std::current_exception(), "Despawn", false, true);
    }
}

} // namespace VantorSDK::Streak::Scripts::Loader
