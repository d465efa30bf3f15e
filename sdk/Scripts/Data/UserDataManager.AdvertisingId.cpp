// The user data manager's advertising identifier: the wait every call makes for it and its fetch.
#include "sdk/Scripts/Data/UserDataManager.h"

#include "platform/adid/AdvertisingIdFetcher.h"
#include "runtime/Text.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Data {

using FirebaseScripts::FirebaseManager;
using FirebaseScripts::FirebaseUtil;
using Logging::ULog;
using platform::adid::AdvertisingIdFetcher;

// Completes at once when the identifier is known, otherwise polls until _advertID is filled. The
// limit adds the identifier's own timeout to the ready wait, so a slow fetch has time to fall back
// to the untracked identifier first. With no positive ready limit, 0 is passed.
rt::Task<void> UserDataManager::WaitForAdvertisingIDReady() {
    if (!_advertID.empty()) return rt::CompletedTask();
    engine::Ref self(this);
    const double limit = FirebaseManager::ReadyWaitLimitMs > 0 ? FirebaseManager::ReadyWaitLimitMs + kAD_ID_TIMEOUT_MS : 0;
    auto wait = FirebaseUtil::WaitWhileAsync([self] { return self && self->_advertID.empty(); }, limit);
    return wait.ContinueWith([self, limit](rt::Task<bool> done) {
        if (!done.GetResult())
            throw rt::TimeoutException(rt::Format("the advertising id was not known within {0} ms", limit));
        // The polling condition also turns false when the manager is gone, so a wait that ended in
        // time does not prove there is an identifier. This check tells the two apart.
        if (!self) throw rt::TaskCanceledException("play mode stopped");
    });
}

void UserDataManager::SetUntrackedAdvertisingId() {
    _adverIDTracking = false;
    _advertID = kUNTRACKED_ADVERTISING_ID;
    ULog::Log("UserDataManager: advertising id set to untracked");
}

// Races the fetch against a timer and ends in one of three ways: identifier applied, timed out, or
// failed. The last two store the untracked identifier. The task is bound to the manager, so the
// code after the await uses self unchecked; the continuation is not bound and checks it.
rt::BoundTask<void> UserDataManager::UpdateAdvertisingId() {
    engine::Ref self(this);
    std::exception_ptr failure;
    try {
        auto fetch = AdvertisingIdFetcher::FetchAsync();
        // Not cancelled by the time limit: a late identifier still replaces the untracked one.
        auto applied = fetch.ContinueWith(
            [self](rt::Task<std::string> done) {
                std::string identifier = done.GetResult();
                // Throwing turns an empty identifier into a failed fetch. Stored as it is, it
                // would keep WaitForAdvertisingIDReady polling.
                if (identifier.empty()) throw rt::InvalidOperationException("the advertising id is empty");
                if (!self) return;
                self->_advertID = identifier;
                self->_adverIDTracking = identifier != kUNTRACKED_ADVERTISING_ID;
            },
            rt::TaskScheduler::MainThread);
        auto limit = rt::Delay(kAD_ID_TIMEOUT_MS);
        // Which of the two ended first is read from applied below.
        (void)co_await rt::WhenAny(applied, limit);
        // Asking applied itself favours the identifier when both tasks have ended by the time this
        // resumes.
        if (!applied.IsCompleted()) {
            ULog::LogError(rt::Format("timed out waiting for advertising id after {0} ms", kAD_ID_TIMEOUT_MS));
            self->SetUntrackedAdvertisingId();
            // A late failure only keeps the untracked identifier.
            auto ignored = applied.ContinueWith([](rt::Task<void> late) { (void)late.Exception(); });
            rt::Forget(ignored, "UserDataManager.UpdateAdvertisingId");
        } else if (!applied.IsCompletedSuccessfully()) {
            ULog::LogError("failed to fetch advertising id!");
            // A cancelled task carries no exception, so one is made for the log.
            std::exception_ptr cause = applied.IsFaulted() ? applied.Exception()->InnerExceptions().front()
                                                           : std::make_exception_ptr(rt::TaskCanceledException());
            ULog::Log(cause, "UpdateAdvertisingId", false, true);
            self->SetUntrackedAdvertisingId();
        }
        ULog::Log("UserDataManager: advertising id is '" + self->_advertID + "'");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        ULog::Log(failure, "UpdateAdvertisingId", false, true);
        self->SetUntrackedAdvertisingId();
    }
}

} // namespace VantorSDK::Scripts::Data
