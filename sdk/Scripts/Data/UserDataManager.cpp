#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Console.h"
#include "engine/StartupHooks.h"
#include "platform/adid/AdvertisingIdFetcher.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Data {

using FirebaseScripts::FirebaseManager;
using FirebaseScripts::FirebaseUtil;
using Logging::ULog;
using platform::adid::AdvertisingIdFetcher;

namespace {
ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "UserDataManager reset",
                    [] { UserDataManager::ResetStatics(); });
} // namespace

void UserDataManager::ResetStatics() { UserSignin.Clear(); }

void UserDataManager::Awake() {
    Singleton<UserDataManager>::Awake();
    if (IsDuplicate()) return;
    engine::Console::Log("UserDataManager: Awake");
    _firebaseManager = FirebaseManager::Instance();
}

void UserDataManager::Start() { Initialize(); }

rt::Task<void> UserDataManager::Initialize() { return InitializeAsync(engine::Ref<UserDataManager>(this)); }

rt::Task<void> UserDataManager::InitializeAsync(engine::Ref<UserDataManager> self) {
    self->_firebaseManager = FirebaseManager::Instance();
    engine::Console::Log("UserDataManager: Initialize - waiting for the backend connection");
    std::exception_ptr failure;
    try {
        auto ready = FirebaseManager::WaitForReadyAsync(false);
        co_await ready;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The identifier stays unknown, so the calls waiting for it give up at their own limit.
        ULog::LogError("UserDataManager: the backend connection did not become ready: " + rt::ExceptionMessage(failure));
        co_return;
    }
    if (FirebaseManager::IsShuttingDown() || !self) co_return;
    self->UpdateAdvertisingId();
    if (!PrivacyManager::IsTrackingAllowed()) {
        PrivacyManager::WhenTrackingAllowed += [self] {
            if (self) self->UpdateAdvertisingId();
        };
    }
    self->_auth = FirebaseManager::Instance()->GetAuth();
}

bool UserDataManager::IsSignedIn() const { return _auth && _auth->CurrentUser() != nullptr; }

rt::Task<void> UserDataManager::WaitForAdvertisingIDReady() {
    if (!_advertID.empty()) return rt::CompletedTask();
    engine::Ref<UserDataManager> self(this);
    const double limit = FirebaseManager::ReadyWaitLimitMs > 0 ? FirebaseManager::ReadyWaitLimitMs + kAD_ID_TIMEOUT_MS : 0;
    auto wait = FirebaseUtil::WaitWhileAsync([self] { return self && self->_advertID.empty(); }, limit);
    return wait.ContinueWith([self, limit](rt::Task<bool> done) {
        if (!done.GetResult())
            throw rt::TimeoutException(rt::Format("the advertising id was not known within {0} ms", limit));
        if (!self) throw rt::TaskCanceledException("play mode stopped");
    });
}

rt::Task<void> UserDataManager::UpdateAdvertisingId() { return UpdateAdvertisingIdAsync(engine::Ref<UserDataManager>(this)); }

void UserDataManager::SetUntrackedAdvertisingId() {
    _adverIDTracking = false;
    _advertID = kUNTRACKED_ADVERTISING_ID;
    ULog::Log("UserDataManager: advertising id set to untracked");
}

rt::Task<void> UserDataManager::UpdateAdvertisingIdAsync(engine::Ref<UserDataManager> self) {
    std::exception_ptr failure;
    try {
        auto fetch = AdvertisingIdFetcher::FetchAsync();
        // Not cancelled by the time limit: a late identifier still replaces the untracked one.
        auto applied = fetch.ContinueWith(
            [self](rt::Task<std::string> done) {
                std::string identifier = done.GetResult();
                if (identifier.empty()) throw rt::InvalidOperationException("the advertising id is empty");
                if (!self) return;
                self->_advertID = identifier;
                self->_adverIDTracking = identifier != kUNTRACKED_ADVERTISING_ID;
            },
            rt::TaskScheduler::MainThread);
        auto limit = rt::Delay(kAD_ID_TIMEOUT_MS);
        auto first = rt::WhenAny(applied, limit);
        co_await first;
        if (!self) co_return;
        if (!applied.IsCompleted()) {
            ULog::LogError(rt::Format("timed out waiting for advertising id after {0} ms", kAD_ID_TIMEOUT_MS));
            self->SetUntrackedAdvertisingId();
            // A late failure only keeps the untracked identifier.
            applied.ContinueWith([](rt::Task<void> late) { (void)late.Exception(); });
        } else if (!applied.IsCompletedSuccessfully()) {
            ULog::LogError("failed to fetch advertising id!");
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
        if (self) self->SetUntrackedAdvertisingId();
    }
}

} // namespace VantorSDK::Scripts::Data
