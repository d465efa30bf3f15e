// The user data manager's reward configuration: the refresh with its reuse rule and repair, the cached
// read, and the replacement by other code.
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Time.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Data {

using FirebaseScripts::CallableFunctionResult;
using FirebaseScripts::FirebaseManager;
using Logging::ULog;

// Fetches the player's reward configuration from the backend, holds the last good copy and tells
// listeners about it. GetUserRewardConfig and GetUserRewardConfigCached both lead to
// UpdateUserRewardConfig, which joins a call in flight or starts its own, stores the reply with
// its receive time and raises UserRewardConfigUpdated. A failed fetch leaves the held copy in
// place unless the caller's handler supplies another through RetryWithExceptionHandler. The two
// static methods work on the live instance, so other code can announce or swap the configuration
// without a fetch.
rt::BoundTask<UserDataManager::UserRewardConfigPtr> UserDataManager::GetUserRewardConfig(bool forceUpdate,
                                                                                   UserRewardConfigExceptionHandler exceptionHandler) {
    ULog::Log(rt::Format("UserDataManager: GetUserRewardConfig(forceUpdate: {0})", forceUpdate ? "True" : "False"));
    auto update = UpdateUserRewardConfig(forceUpdate, std::move(exceptionHandler));
    auto updated = co_await rt::Settle(update);
    if (!updated) engine::Console::Log("Error updating userRewardConfig: " + rt::ExceptionToString(updated.Failure()));
    // Read after the wait, so a failed refresh still hands back the copy held before it, or null
    // when there is none.
    co_return UserRewardConfig;
}

void UserDataManager::UpdateUserRewardConfigFireAndForget(bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    rt::Forget(UpdateUserRewardConfig(forceUpdate, std::move(exceptionHandler)), "UserDataManager.UpdateUserRewardConfig");
}

rt::Task<UserDataManager::UserRewardConfigPtr> UserDataManager::GetUserRewardConfigCached(
    float maxAgeSeconds, bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    // A limit of zero or less skips the held copy. forceUpdate plays no part here; it matters only
    // once the held copy is not used.
    if (UserRewardConfig && maxAgeSeconds > 0) {
        const double age =
            std::chrono::duration<double>(engine::WallClock::UtcNow() - _lastUrcReceivedTimestampUtc).count();
        // With a limit of 60, a copy received 45 seconds ago is reused and one received 90 seconds
        // ago is refreshed. A wall clock set back makes the age negative, which also refreshes
        // instead of keeping the copy for an unknown time.
        if (age > 0 && age <= maxAgeSeconds) {
            ULog::Log(rt::Format("UserDataManager: GetUserRewardConfigCached - using the held configuration, age {0:.2f}s, limit {1:.2f}s",
                                 age, static_cast<double>(maxAgeSeconds)));
            return rt::FromResult(UserRewardConfig);
        }
    }
    return GetUserRewardConfig(forceUpdate, std::move(exceptionHandler));
}

bool UserDataManager::IsUserRewardConfigUpdateInFlight() const {
    return _fetchingLevelCompleteTask.IsInFlight() || _userRewardConfigUpdateTask.IsInFlight();
}

rt::BoundTask<void> UserDataManager::UpdateUserRewardConfig(bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    // This wait stands outside the try block below, so its failure leaves the method and reaches
    // the caller's task instead of the exception handler.
    if (engine::Application::isEditor()) {
        auto ready = FirebaseManager::WaitForReadyAsync(false);
        co_await ready;
    }

    // A change of the signed-in state since the last call always fetches anew.
    const bool force = forceUpdate || _urcWasSignedIn != IsSignedIn();
    if (!force && IsUserRewardConfigUpdateInFlight()) {
        // The level-complete call is tried first; when Join gives nothing, the reward
        // configuration call is the one in flight.
        CallTask reused = _fetchingLevelCompleteTask.Join();
        if (!reused) {
            ULog::Log("UserDataManager: UpdateUserRewardConfig - reusing the reward configuration call in flight");
            reused = _userRewardConfigUpdateTask.Join();
        } else {
            ULog::Log("UserDataManager: UpdateUserRewardConfig - reusing the level-complete call in flight");
        }
        // A caller that joins only waits: it stores nothing, raises no event, and its own
        // exceptionHandler is not called when the shared call fails.
        auto reuse = co_await rt::Settle(reused);
        // The call's owner announces its outcome.
        if (!reuse) ULog::Log(reuse.Failure(), "UpdateURC:Reuse", false, true);
        co_return;
    }

    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: UpdateUserRewardConfig - fetching the reward configuration");
        // A failed reload throws into the catch below, so no backend call is started for that
        // user.
        if (IsSignedIn()) {
            User user = _auth->CurrentUser();
            auto reload = user->ReloadAsync();
            co_await reload;
        }
        auto call = _userRewardConfigUpdateTask.Start(CallFunction(UserRewardConfigFunc, nullptr));
        // Recorded as soon as the call starts, not when it ends. After a sign-in the flag is false
        // and IsSignedIn() true, which forces one fetch; a second unforced refresh during that
        // fetch sees both true and joins it.
        _urcWasSignedIn = IsSignedIn();
        CallableFunctionResult result = co_await call;
        // If the conversion throws, neither the held configuration nor its receive time changes.
        UserRewardConfig = Model::UserRewardConfig::From(&result);
        _lastUrcReceivedTimestampUtc = engine::WallClock::UtcNow();
        engine::Console::Log("UserDataManager: UpdateUserRewardConfig - received the reward configuration");
        if (IsSignedIn())
            rt::Forget(CheckTermsAgreementAndUpdateAsync(), "UserDataManager.CheckTermsAgreementAndUpdateAsync");
    } catch (...) {
        // C++ forbids co_await inside a catch handler, so the exception is kept and dealt with
        // after the block, where the repair can be awaited.
        failure = std::current_exception();
    }
    if (failure) {
        // An invalid cast is only logged; the caller's handler gets every other kind of failure.
        if (rt::ExceptionAs<rt::InvalidCastException>(failure)) {
            ULog::LogError("UserDataManager: UpdateUserRewardConfig() => invalid cast " + rt::ExceptionMessage(failure));
        } else {
            ULog::Log(failure, "UDM:UpdateUserRewardConfig", false, true);
            if (exceptionHandler) {
                ULog::Log("UserDataManager: UpdateUserRewardConfig - an exception handler was provided");
                auto retry = RetryWithExceptionHandler(exceptionHandler, failure);
                auto retried = co_await rt::Settle(retry);
                if (!retried) ULog::Log(retried.Failure(), "UDM:UURC:Handler", false, true);
            }
        }
    }
    engine::Console::Log("UserDataManager: UpdateUserRewardConfig - done");
    try {
        // Reached after success and failure alike, so listeners may receive the unchanged copy or
        // null. An exception from a listener is logged and does not fail the refresh.
        UserRewardConfigUpdated->Raise(UserRewardConfig);
    } catch (...) {
        ULog::Log(std::current_exception(), "UDM:UURC:Invoke", false, true);
    }
}

rt::BoundTask<void> UserDataManager::RetryWithExceptionHandler(UserRewardConfigExceptionHandler exceptionHandler,
                                                          std::exception_ptr failure) {
    // The handler may complete this later, and the refresh waits until it does. A handler that
    // never completes it holds back the update event as well.
    rt::TaskCompletionSource<UserRewardConfigPtr> pending;
    if (exceptionHandler) exceptionHandler(pending, failure);
    else pending.TrySetResult(UserRewardConfigPtr());
    auto settled = pending.Task();
    // A failure or cancellation set by the handler is thrown here and logged by
    // UpdateUserRewardConfig, with the held copy untouched.
    UserRewardConfigPtr repaired = co_await settled;
    if (repaired) UserRewardConfig = repaired;
}

void UserDataManager::RaiseUserRewardUpdatedEvent() {
    if (IsShuttingDown()) return;
    auto* self = Instance();
    UserRewardConfigUpdated->Raise(self ? self->UserRewardConfig : nullptr);
}

void UserDataManager::ReplaceCurrentUserRewardConfig(UserRewardConfigPtr urc) {
    if (IsShuttingDown()) return;
    auto* self = Instance();
    if (!self) return;
    // The receive time stays as it was, so GetUserRewardConfigCached goes on measuring age from
    // the last stamped reply.
    self->UserRewardConfig = std::move(urc);
    UserRewardConfigUpdated->Raise(self->UserRewardConfig);
}

} // namespace VantorSDK::Scripts::Data
