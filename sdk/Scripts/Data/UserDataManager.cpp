#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/StartupHooks.h"
#include "engine/Time.h"
#include "platform/adid/AdvertisingIdFetcher.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseCrashlytics.h"
#include "platform/backend/FunctionsException.h"
#include "runtime/Enum.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Data/Model/RecordHooks.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/Extensions/FirebaseUserExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/Game/BattleResult.h"
#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/General/TermsAgreement.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Popups/Alert.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace VantorSDK::Scripts::Data {

using Extensions::FirebaseUserExtensions;
using FirebaseScripts::CallableFunctionResult;
using FirebaseScripts::FirebaseManager;
using FirebaseScripts::FirebaseUtil;
using FirebaseScripts::RemoteConfig;
using General::TermsAgreement;
using Logging::ULog;
using platform::adid::AdvertisingIdFetcher;
using Json = nlohmann::ordered_json;

namespace {

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "UserDataManager reset", [] {
    UserDataManager::ResetStatics();
    // The reply readers ask for the signed-in states of this service and of the connection.
    Model::RecordHooks::IsUserDataManagerSignedIn = [] {
        return !UserDataManager::IsShuttingDown() && UserDataManager::IsCreated() &&
               UserDataManager::Instance()->IsSignedIn();
    };
    Model::RecordHooks::IsBackendSignedIn = [] { return FirebaseManager::IsSignedIn(); };
});

// The terms gate stores milliseconds as invariant text; the device's language never changes how it reads.
double ParseInvariantDouble(const std::string& text) {
    double value = 0;
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || text.empty())
        throw rt::FormatException("'" + text + "' is not a number in the invariant format");
    return value;
}

rt::Delegate<> TermsAgreedHandler() {
    return rt::Delegate<>::Static<&UserDataManager::DefaultUserDataConfig::OnTermsAgreed>();
}

void ShowRecoveryAlert(const char* title, const char* message) {
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    alert->SetPositiveButton(Popups::Alert::kDEFAULT_OKAY_BUTTON, nullptr, true).Show();
}

} // namespace

void UserDataManager::ResetStatics() {
    UserSignin.Clear();
    UserSignout.Clear();
    UserLoginStatusChanged.Clear();
    UserRewardConfigUpdated.Clear();
    OnLevelComplete.Clear();
    OnLevelFetchReward.Clear();
}

// --- lifecycle ---

void UserDataManager::Awake() {
    Singleton<UserDataManager>::Awake();
    if (IsDuplicate()) return;
    engine::Console::Log("UserDataManager: Awake");
    _firebaseManager = FirebaseManager::Instance();
    _termsAgreement = TermsAgreement::Instance();
}

void UserDataManager::OnEnable() {
    if (IsDuplicate()) return;
    IUserDataManagerConfig* service = nullptr;
    if (General::RootSingleton::LocateService(service) && service) {
        // A registered strategy is a component that the registry owns.
        _userDataConfig = std::shared_ptr<IUserDataManagerConfig>(service, [](IUserDataManagerConfig*) {});
    } else {
        _userDataConfig = std::make_shared<DefaultUserDataConfig>();
    }
    SubscribeGameEvents();
}

void UserDataManager::OnDisable() {
    if (IsDuplicate()) return;
    UnsubscribeGameEvents();
}

void UserDataManager::OnDestroy() {
    if (!IsDuplicate() && _auth)
        _auth->StateChanged -= platform::backend::FirebaseAuth::Handler::Member<&UserDataManager::AuthStateChanged>(this);
    Singleton<UserDataManager>::OnDestroy();
}

void UserDataManager::SubscribeGameEvents() {
    Game::PlatformGameManager::OnGameWin += rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedWin>(this);
    Game::PlatformGameManager::OnGameLose += rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedLost>(this);
    std::weak_ptr<IUserDataManagerConfig> strategy = _userDataConfig;
    _rewardPointsHandler = rt::Delegate<>::WithKey(
        _userDataConfig.get(), 1,
        [strategy] {
            if (auto live = strategy.lock()) live->RewardPoints();
        },
        "RewardPoints");
    Game::PlatformGameManager::OnGameReward += _rewardPointsHandler;
}

void UserDataManager::UnsubscribeGameEvents() {
    Game::PlatformGameManager::OnGameWin -= rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedWin>(this);
    Game::PlatformGameManager::OnGameLose -= rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedLost>(this);
    if (_rewardPointsHandler) Game::PlatformGameManager::OnGameReward -= _rewardPointsHandler;
    _rewardPointsHandler = {};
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
    auto* manager = FirebaseManager::Instance();
    self->_auth = manager ? manager->GetAuth() : nullptr;
    if (self->_auth)
        self->_auth->StateChanged +=
            platform::backend::FirebaseAuth::Handler::Member<&UserDataManager::AuthStateChanged>(self.Get());
}

void UserDataManager::OnApplicationFocus(bool focused) {
    if (IsDuplicate()) return;
    if (!focused) {
        ULog::Log("UserDataManager: focus lost");
        return;
    }
    ULog::Log("UserDataManager: focus gained");
    if (!_firstLoad) {
        _firstLoad = true;
        return;
    }
    // Coming back from an advert is not coming back to the app.
    if (Integrations::Ad::AdMediator::IsCreated() && !Integrations::Ad::AdMediator::IsShuttingDown() &&
        Integrations::Ad::AdMediator::Instance()->WasWatchingAd())
        return;
    UpdateUserRewardConfig(true, nullptr);
}

// --- advertising identifier ---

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

// --- signed-in state ---

bool UserDataManager::IsSignedIn() const { return _auth && _auth->CurrentUser() != nullptr; }

bool UserDataManager::HasMultiplier() const {
    if (!IsSignedIn()) return false;
    const float multiplier = UserRewardConfig ? UserRewardConfig->Multiplier : 1.0f;
    const float tolerance = std::max(0.000001f * std::max(std::fabs(multiplier), 1.0f),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(multiplier - 1.0f) >= tolerance;
}

void UserDataManager::SignoutUser() {
    engine::Console::Log("UserDataManager: SignoutUser");
    if (_auth) _auth->SignOut();
    UserRewardConfig = nullptr;
    _lastLevelCompletedResult = nullptr;
}

UserDataManager::User UserDataManager::GetFirebaseUser() const {
    engine::Console::Log("UserDataManager: GetFirebaseUser");
    return _auth ? _auth->CurrentUser() : nullptr;
}

rt::Task<std::optional<std::string>> UserDataManager::GetUserId() { return GetUserIdAsync(engine::Ref<UserDataManager>(this)); }

rt::Task<std::optional<std::string>> UserDataManager::GetUserIdAsync(engine::Ref<UserDataManager> self) {
    auto auth = self ? self->_auth : nullptr;
    User user = auth ? auth->CurrentUser() : nullptr;
    if (!user) co_return std::nullopt;
    if (FirebaseUserExtensions::HasValidUid(user)) co_return user->UserId();
    auto decode = FirebaseUserExtensions::UserIdFromJwtAsync(user, false);
    std::optional<std::string> uid = co_await decode;
    co_return uid;
}

void UserDataManager::AuthStateChanged(platform::backend::FirebaseAuth* sender,
                                       const platform::backend::FirebaseAuth::EventArgs&) {
    bool userPresent = false;
    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: AuthStateChanged");
        auto auth = _auth;
        User user = auth ? auth->CurrentUser() : (sender ? sender->CurrentUser() : nullptr);
        userPresent = user != nullptr;
        if (user) {
            engine::Console::Log("UserDataManager: AuthStateChanged - signed in as " + user->UserId());
            if (FirebaseUserExtensions::HasValidUid(user)) {
                SetUserIdAndInvokeSignIn(user->UserId());
            } else {
                ULog::LogEvent("has_bad_uid", {});
                FirebaseUserExtensions::LogAnomalies(user, "UDM:AuthStateChanged");
                ULog::LogWarning("UDM:AuthStateChanged: attempting uid recovery...");
                AttemptUidRecovery(user);
            }
        } else {
            engine::Console::Log("UserDataManager: AuthStateChanged - signed out");
            UserSignout.Raise(nullptr);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    UserLoginStatusChanged.Raise(userPresent);
    if (failure) std::rethrow_exception(failure);
}

void UserDataManager::SetUserIdAndInvokeSignIn(const std::string& uid) {
    ULog::Log("UserDataManager: setting the user id for crash reporting and analytics to '" + uid + "'");
    platform::backend::FirebaseAnalytics::SetUserId(uid);
    platform::backend::FirebaseCrashlytics::SetUserId(uid);
    UserSignin.Raise(std::make_shared<const UserEventArgs>(uid));
}

rt::Task<void> UserDataManager::AttemptUidRecovery(User user) {
    return AttemptUidRecoveryAsync(engine::Ref<UserDataManager>(this), std::move(user));
}

rt::Task<void> UserDataManager::WaitForNetworkAccessAsync(std::string source) {
    using engine::Application;
    using engine::NetworkReachability;
    std::exception_ptr failure;
    try {
        const bool connected = Application::internetReachability() != NetworkReachability::NotReachable;
        if (connected) co_return;
        ULog::Log(source + ":WaitForNetworkAccess: waiting for network access");
        while (Application::isPlaying() &&
               Application::internetReachability() == NetworkReachability::NotReachable) {
            auto pause = rt::Delay(50);
            co_await pause;
        }
        ULog::Log("UDM:WaitForNetworkAccess: network access restored");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "WaitForNetworkAccessAsync", false, true);
}

rt::Task<void> UserDataManager::AttemptUidRecoveryAsync(engine::Ref<UserDataManager> self, User user) {
    using Style = FirebaseUtil::BadUserIdRecoveryStyle;
    bool repaired = false;
    std::exception_ptr jwtFailure;
    try {
        auto network = WaitForNetworkAccessAsync("UDM:AttemptUidRecovery");
        co_await network;
        auto decode = FirebaseUserExtensions::UserIdFromJwtAsync(user, false);
        std::optional<std::string> jwtUid = co_await decode;
        if (self && jwtUid && FirebaseUserExtensions::IsValidUserId(*jwtUid)) {
            ULog::LogWarning("UDM:AttemptUidRecovery/JWT: jwt uid is '" + *jwtUid + "' which looks valid, using this value");
            repaired = true;
            self->SetUserIdAndInvokeSignIn(*jwtUid);
        }
    } catch (...) {
        jwtFailure = std::current_exception();
    }
    if (jwtFailure) ULog::Log(jwtFailure, "UDM:HandleInvalidUserId/JWT", false, true);
    if (repaired || !self) co_return;

    User current = self->_auth ? self->_auth->CurrentUser() : nullptr;
    if (current && FirebaseUserExtensions::HasValidUid(current)) co_return;
    if (!current) {
        ULog::LogWarning("UDM:AttemptUidRecovery: user was signed out while attempting recovery");
        self->SignoutUser();
        UserSignout.Raise(nullptr);
        co_return;
    }

    ULog::LogError("UDM:AttemptUidRecovery: uid recovery FAILED! uid cannot be trusted!");
    auto* remote = RemoteConfig::IsShuttingDown() ? nullptr : RemoteConfig::Instance();
    const Style style = remote ? remote->BadUidRecoveryStyle() : Style::SIGN_USER_OUT;
    const std::string styleName = rt::EnumToString(style);
    ULog::Log(rt::Format("UDM:AttemptUidRecovery: recovery style is {0}", styleName));
    const std::string untrustedUid = current->UserId();
    try {
        switch (style) {
        case Style::NORMAL_SIGN_IN:
        case Style::WARN_USER:
            ULog::LogError(rt::Format("UDM:AttemptUidRecovery: failed to refresh uid. uid will be '{0}'. Proceed with {1}",
                                      untrustedUid, styleName));
            self->SetUserIdAndInvokeSignIn(untrustedUid);
            if (style == Style::WARN_USER) ShowRecoveryAlert("Error Code: 101", "Please sign out and back in again.");
            break;
        case Style::SIGN_USER_OUT:
            ULog::LogError("UDM:AttemptUidRecovery: since recovery attempts failed, signing user out forcibly");
            self->SignoutUser();
            UserSignout.Raise(nullptr);
            ShowRecoveryAlert("Error Code: 100", "An error has occurred. Please sign back in.");
            break;
        default:
            throw rt::ArgumentOutOfRangeException(
                "style", rt::Format("{0} not recognized or isn't handled", static_cast<std::int32_t>(style)));
        }
    } catch (...) {
        ULog::LogError(rt::Format("UDM:AttemptUidRecovery/Style - failed to handle {0}", styleName));
        ULog::Log(std::current_exception(), "UDM:AttemptUidRecovery/Style", false, true);
        if (self) self->SetUserIdAndInvokeSignIn(untrustedUid);
    }
}

// --- reward configuration ---

UserDataManager::CallTask UserDataManager::CallFunction(const std::string& name, nlohmann::ordered_json data) {
    auto* manager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance();
    if (!manager) return rt::FromException<CallableFunctionResult>(rt::InvalidOperationException("the backend connection is gone"));
    _firebaseManager = manager;
    auto call = manager->CallHttpsFunctionAsync(name, std::move(data));
    // Before start-up has made the functions client there is no call to wait for.
    if (!call)
        return rt::FromException<CallableFunctionResult>(rt::InvalidOperationException("the backend connection is not started"));
    return call;
}

rt::Task<UserDataManager::UserRewardConfigPtr> UserDataManager::GetUserRewardConfig(bool forceUpdate,
                                                                                   UserRewardConfigExceptionHandler exceptionHandler) {
    return GetUserRewardConfigAsync(engine::Ref<UserDataManager>(this), forceUpdate, std::move(exceptionHandler));
}

rt::Task<UserDataManager::UserRewardConfigPtr> UserDataManager::GetUserRewardConfigAsync(
    engine::Ref<UserDataManager> self, bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    ULog::Log(rt::Format("UserDataManager: GetUserRewardConfig(forceUpdate: {0})", forceUpdate ? "True" : "False"));
    std::exception_ptr failure;
    try {
        auto update = UpdateUserRewardConfigAsync(self, forceUpdate, std::move(exceptionHandler));
        co_await update;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) engine::Console::Log("Error updating userRewardConfig: " + rt::ExceptionToString(failure));
    UserRewardConfigPtr held = self ? self->UserRewardConfig : nullptr;
    co_return held;
}

void UserDataManager::UpdateUserRewardConfigFireAndForget(bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    UpdateUserRewardConfig(forceUpdate, std::move(exceptionHandler));
}

rt::Task<UserDataManager::UserRewardConfigPtr> UserDataManager::GetUserRewardConfigCached(
    float maxAgeSeconds, bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    if (UserRewardConfig && maxAgeSeconds > 0) {
        const double age =
            std::chrono::duration<double>(engine::WallClock::UtcNow() - _lastUrcReceivedTimestampUtc).count();
        if (age > 0 && age <= maxAgeSeconds) {
            ULog::Log(rt::Format("UserDataManager: GetUserRewardConfigCached - using the held configuration, age {0:.2f}s, limit {1:.2f}s",
                                 age, static_cast<double>(maxAgeSeconds)));
            return rt::FromResult(UserRewardConfig);
        }
    }
    return GetUserRewardConfig(forceUpdate, std::move(exceptionHandler));
}

rt::Task<void> UserDataManager::UpdateUserRewardConfig(bool forceUpdate, UserRewardConfigExceptionHandler exceptionHandler) {
    return UpdateUserRewardConfigAsync(engine::Ref<UserDataManager>(this), forceUpdate, std::move(exceptionHandler));
}

bool UserDataManager::IsUserRewardConfigUpdateInFlight() const {
    return (_fetchingLevelCompleteTask && !_fetchingLevelCompleteTask.IsCompleted()) ||
           (_userRewardConfigUpdateTask && !_userRewardConfigUpdateTask.IsCompleted());
}

rt::Task<void> UserDataManager::UpdateUserRewardConfigAsync(engine::Ref<UserDataManager> self, bool forceUpdate,
                                                            UserRewardConfigExceptionHandler exceptionHandler) {
    if (engine::Application::isEditor()) {
        auto ready = FirebaseManager::WaitForReadyAsync(false);
        co_await ready;
    }
    if (!self) co_return;

    // A change of the signed-in state since the last call always fetches anew.
    const bool force = forceUpdate || self->_urcWasSignedIn != self->IsSignedIn();
    if (!force && self->IsUserRewardConfigUpdateInFlight()) {
        CallTask reused;
        if (!self->_fetchingLevelCompleteTask || self->_fetchingLevelCompleteTask.IsCompleted()) {
            ULog::Log("UserDataManager: UpdateUserRewardConfig - reusing the reward configuration call in flight");
            reused = self->_userRewardConfigUpdateTask;
        } else {
            ULog::Log("UserDataManager: UpdateUserRewardConfig - reusing the level-complete call in flight");
            reused = self->_fetchingLevelCompleteTask;
        }
        std::exception_ptr reuseFailure;
        try {
            CallableFunctionResult ignored = co_await reused;
            (void)ignored;
        } catch (...) {
            reuseFailure = std::current_exception();
        }
        // The call's owner announces its outcome.
        if (reuseFailure) ULog::Log(reuseFailure, "UpdateURC:Reuse", false, true);
        co_return;
    }

    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: UpdateUserRewardConfig - fetching the reward configuration");
        if (self->IsSignedIn()) {
            User user = self->_auth->CurrentUser();
            auto reload = user->ReloadAsync();
            co_await reload;
        }
        if (self) {
            auto call = self->CallFunction(UserRewardConfigFunc, nullptr);
            self->_userRewardConfigUpdateTask = call;
            self->_urcWasSignedIn = self->IsSignedIn();
            CallableFunctionResult result = co_await call;
            if (self) {
                self->UserRewardConfig = Model::UserRewardConfig::From(&result);
                self->_lastUrcReceivedTimestampUtc = engine::WallClock::UtcNow();
                engine::Console::Log("UserDataManager: UpdateUserRewardConfig - received the reward configuration");
                // Runs on by itself; its failure surfaces as an unobserved task failure.
                if (self->IsSignedIn()) self->CheckTermsAgreementAndUpdateAsync();
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (rt::ExceptionAs<rt::InvalidCastException>(failure)) {
            ULog::LogError("UserDataManager: UpdateUserRewardConfig() => invalid cast " + rt::ExceptionMessage(failure));
        } else {
            ULog::Log(failure, "UDM:UpdateUserRewardConfig", false, true);
            if (exceptionHandler && self) {
                ULog::Log("UserDataManager: UpdateUserRewardConfig - an exception handler was provided");
                std::exception_ptr handlerFailure;
                try {
                    auto retry = RetryWithExceptionHandlerAsync(self, exceptionHandler, failure);
                    co_await retry;
                } catch (...) {
                    handlerFailure = std::current_exception();
                }
                if (handlerFailure) ULog::Log(handlerFailure, "UDM:UURC:Handler", false, true);
            }
        }
    }
    if (!self) co_return;
    engine::Console::Log("UserDataManager: UpdateUserRewardConfig - done");
    try {
        UserRewardConfigUpdated.Raise(self->UserRewardConfig);
    } catch (...) {
        ULog::Log(std::current_exception(), "UDM:UURC:Invoke", false, true);
    }
}

rt::Task<void> UserDataManager::RetryWithExceptionHandler(UserRewardConfigExceptionHandler exceptionHandler,
                                                          std::exception_ptr failure) {
    return RetryWithExceptionHandlerAsync(engine::Ref<UserDataManager>(this), std::move(exceptionHandler), std::move(failure));
}

rt::Task<void> UserDataManager::RetryWithExceptionHandlerAsync(engine::Ref<UserDataManager> self,
                                                               UserRewardConfigExceptionHandler exceptionHandler,
                                                               std::exception_ptr failure) {
    rt::TaskCompletionSource<UserRewardConfigPtr> pending;
    if (exceptionHandler) exceptionHandler(pending, failure);
    else pending.TrySetResult(UserRewardConfigPtr());
    auto settled = pending.Task();
    UserRewardConfigPtr repaired = co_await settled;
    if (repaired && self) self->UserRewardConfig = repaired;
}

UserDataManager::LevelCompletedResultPtr UserDataManager::GetLastLevelCompletedResult() const {
    engine::Console::Log(_lastLevelCompletedResult ? "UserDataManager: GetLastLevelCompletedResult - a result is held"
                                                   : "UserDataManager: GetLastLevelCompletedResult - the result is null");
    return _lastLevelCompletedResult;
}

void UserDataManager::RaiseUserRewardUpdatedEvent() {
    if (IsShuttingDown()) return;
    auto* self = Instance();
    UserRewardConfigUpdated.Raise(self ? self->UserRewardConfig : nullptr);
}

void UserDataManager::ReplaceCurrentUserRewardConfig(UserRewardConfigPtr urc) {
    if (IsShuttingDown()) return;
    auto* self = Instance();
    if (!self) return;
    self->UserRewardConfig = std::move(urc);
    UserRewardConfigUpdated.Raise(self->UserRewardConfig);
}

// --- levels ---

void UserDataManager::OnLevelPlayedWin() {
    ULog::Log("UserDataManager: OnLevelPlayedWin");
    WonLastLevelPlayed = true;
    if (_userDataConfig) _userDataConfig->OnLevelPlayed();
}

void UserDataManager::OnLevelPlayedLost() {
    ULog::Log("UserDataManager: OnLevelPlayedLost");
    WonLastLevelPlayed = false;
    if (_userDataConfig) _userDataConfig->OnLevelPlayed();
}

void UserDataManager::OnLevelCompleteSignedOut() { OnLevelComplete.Raise(nullptr); }

void UserDataManager::AnnounceLevelResult(const CallableFunctionResult& reply, bool stampReceiveTime) {
    LevelCompletedResultPtr result = Model::LevelCompletedResult::From(&reply);
    _lastLevelCompletedResult = result;
    UserRewardConfig = result->RewardConfig;
    if (stampReceiveTime) _lastUrcReceivedTimestampUtc = engine::WallClock::UtcNow();
    engine::PlayerPrefs::SetString(Constants::Prefs::HAS_EARNED_PERIOD_MAX, result->HasEarnedPeriodMax ? "True" : "False");
    if (result->EarnedLoyaltyPoints) engine::PlayerPrefs::DeleteKey(Constants::Prefs::HAS_SHOWN_EARNED_PERIOD_MAX);
    engine::PlayerPrefs::Save();
    OnLevelComplete.Raise(result);
    UserRewardConfigUpdated.Raise(result->RewardConfig);
}

rt::Task<void> UserDataManager::ReportLevelCompleted() { return ReportLevelCompletedAsync(engine::Ref<UserDataManager>(this)); }

rt::Task<void> UserDataManager::ReportLevelCompletedAsync(engine::Ref<UserDataManager> self) {
    ULog::Log("UserDataManager: ReportLevelCompleted");
    self->_isFetchingLevelComplete = true;
    std::exception_ptr failure;
    try {
        OnLevelFetchReward.Raise(nullptr);
        auto call = self->CallFunction(LevelCompleteFunc, nullptr);
        self->_fetchingLevelCompleteTask = call;
        self->_urcWasSignedIn = self->IsSignedIn();
        CallableFunctionResult reply = co_await call;
        if (self) self->AnnounceLevelResult(reply, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "ReportLevelCompleted", false, true);
    if (self) self->_isFetchingLevelComplete = false;
}

rt::Task<void> UserDataManager::ReportLevelCompleted(int earnedVantorPoints) {
    return ReportLevelCompletedWithPointsAsync(engine::Ref<UserDataManager>(this), earnedVantorPoints);
}

rt::Task<void> UserDataManager::ReportLevelCompletedWithPointsAsync(engine::Ref<UserDataManager> self, int earnedVantorPoints) {
    ULog::Log(rt::Format("UserDataManager: ReportLevelCompleted({0})", earnedVantorPoints));
    self->_isFetchingLevelComplete = true;
    std::exception_ptr failure;
    try {
        Json data = Json::object();
        data["earnedVantorPoints"] = earnedVantorPoints;
        auto call = self->CallFunction(LevelCompleteFunc, std::move(data));
        CallableFunctionResult reply = co_await call;
        if (self) self->AnnounceLevelResult(reply, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "ReportLevelCompleted", false, true);
    if (self) self->_isFetchingLevelComplete = false;
}

void UserDataManager::OnBattleResultReceived(const Game::BattleResult& result) {
    // A battle reply without its level result has nothing to store or announce.
    if (!result.LevelResult) {
        ULog::LogError("UserDataManager: OnBattleResultReceived - the battle result carries no level result");
        return;
    }
    _lastLevelCompletedResult = result.LevelResult;
    WonLastLevelPlayed = result.DidWin;
    result.LevelResult->EarnedLoyaltyPoints = result.DidWin;
    SetBattleComplete(result.LevelResult);
    OnLevelComplete.Raise(result.LevelResult);
}

void UserDataManager::SetBattleComplete(LevelCompletedResultPtr result) {
    engine::Console::Log("<color=cyan>UserDataManager</color> SetBattleComplete");
    if (!result) {
        ULog::LogError("UserDataManager: SetBattleComplete - no level result");
        return;
    }
    _lastLevelCompletedResult = result;
    UserRewardConfig = result->RewardConfig;
}

// --- level strategy ---

void UserDataManager::DefaultUserDataConfig::OnLevelPlayed() { OnLevelPlayedAsync(); }

void UserDataManager::DefaultUserDataConfig::RewardPoints() { RewardPointsAsync(); }

void UserDataManager::DefaultUserDataConfig::OnTermsAgreed() { OnTermsAgreedAsync(); }

rt::Task<void> UserDataManager::DefaultUserDataConfig::OnLevelPlayedAsync() {
    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: OnLevelPlayed");
        auto* manager = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance();
        const bool signedIn = manager && manager->IsSignedIn();
        auto* terms = signedIn ? TermsAgreement::Instance() : nullptr;
        if (signedIn && terms && terms->HasAgreedToTerms()) {
            engine::Console::Log("User has agreed to terms.");
            ULog::Log("UserDataManager: OnLevelPlayed - reporting the level");
            auto report = manager->ReportLevelCompleted();
            co_await report;
        } else if (signedIn && terms) {
            engine::Console::Log("User has NOT agreed to terms.");
            terms->OnTermsAgreed += TermsAgreedHandler();
            terms->ShowTermsOfServiceAgreement();
        } else {
            engine::Console::Log("UserDataManager: OnLevelPlayed - nobody is signed in");
            if (manager) manager->OnLevelCompleteSignedOut();
            else OnLevelComplete.Raise(nullptr);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "UserDataManager: OnLevelPlayed()", false, true);
}

// The level report of the live manager; nothing once it is shutting down.
rt::Task<void> UserDataManager::DefaultUserDataConfig::ReportThroughLiveManager() {
    auto* manager = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance();
    return manager ? manager->ReportLevelCompleted() : rt::CompletedTask();
}

rt::Task<void> UserDataManager::DefaultUserDataConfig::OnTermsAgreedAsync() {
    std::exception_ptr failure;
    try {
        engine::Console::Log("User has agreed to terms.");
        if (!TermsAgreement::IsShuttingDown() && TermsAgreement::IsCreated())
            TermsAgreement::Instance()->OnTermsAgreed -= TermsAgreedHandler();
        engine::Console::Log("Attempting to award loyalty grant points to user for level completion");
        auto report = ReportThroughLiveManager();
        co_await report;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "UserDataManager: OnTermsAgreed()", false, true);
}

rt::Task<void> UserDataManager::DefaultUserDataConfig::RewardPointsAsync() {
    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: RewardPoints");
        auto report = ReportThroughLiveManager();
        co_await report;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "UserDataManager: RewardPoints()", false, true);
}

// --- terms agreement ---

rt::Task<void> UserDataManager::CheckTermsAgreementAndUpdateAsync() {
    return CheckTermsAgreementAsync(engine::Ref<UserDataManager>(this));
}

rt::Task<void> UserDataManager::CheckTermsAgreementAsync(engine::Ref<UserDataManager> self) {
    engine::Console::Log("UserDataManager: CheckTermsAgreementAndUpdateAsync");
    const std::string storedTime = engine::PlayerPrefs::GetString(Constants::Prefs::TERMS_AGREEMENT_TIMESTAMP, "");
    const std::string storedVersion = engine::PlayerPrefs::GetString(Constants::Prefs::TERMS_AGREEMENT_VERSION, "");
    UserRewardConfigPtr config = self ? self->UserRewardConfig : nullptr;
    // Without a configuration there is no server side to compare with.
    if (!storedTime.empty() && self && self->IsSignedIn() && config) {
        engine::Console::Log("UserDataManager: comparing the stored terms agreement with the server's");
        const double stored = ParseInvariantDouble(storedTime);
        const bool olderThanServer = stored < config->TermsAgreedAt;
        const bool otherVersion = !config->TermsVersion || *config->TermsVersion != storedVersion;
        if (olderThanServer || otherVersion) {
            engine::Console::Log("UserDataManager: sending the stored terms agreement");
            auto send = self->UpdateTermsAgreement(storedTime, storedVersion);
            co_await send;
        }
    } else if (!config) {
        engine::Console::Log("TermsAgreement, reward config is null");
    }
}

rt::Task<void> UserDataManager::UpdateTermsAgreement(std::string termsAgreedAt, std::string termsAgreedVersion) {
    engine::Console::Log(rt::Format("UserDataManager.UpdateTermsAgreement({0}, {1})", termsAgreedAt, termsAgreedVersion));
    double agreedAt = 0;
    try {
        agreedAt = ParseInvariantDouble(termsAgreedAt);
    } catch (...) {
        return rt::FromException<void>(std::current_exception());
    }
    Json data = Json::object();
    data["termsAgreedAt"] = agreedAt;
    data["termsAgreedVersion"] = termsAgreedVersion;
    engine::Console::Log(rt::Format("UserDataManager.UpdateTermsAgreement({0}, {1})", rt::FormatDouble(agreedAt),
                                    termsAgreedVersion));
    auto call = CallFunction(UpdateTermsAgreementFunc, std::move(data));
    // May run on whichever thread completes the call; it only writes console lines.
    return call.ContinueWith([](CallTask done) {
        if (HandleTaskCompletion(done)) engine::Console::Log("successfully upgraded users terms of agreement");
    });
}

bool UserDataManager::HandleTaskCompletion(const CallTask& task) {
    if (!task) return false;
    if (task.IsCanceled()) {
        engine::Console::Log("Task canceled.");
        return false;
    }
    if (task.IsFaulted()) {
        if (auto failures = task.Exception()) {
            for (const auto& inner : failures->InnerExceptions()) {
                if (const auto* error = rt::ExceptionAs<platform::backend::FunctionsException>(inner))
                    engine::Console::LogError(rt::Format("Failed to update terms agreement. Error: {0}]\n Message: {1}",
                                                         rt::EnumToString(error->ErrorCode()), error->Message()));
            }
        }
        return false;
    }
    return task.IsCompletedSuccessfully();
}

} // namespace VantorSDK::Scripts::Data
