// The user data manager: its lifecycle, start-up and signed-in state. The other concerns of the class
// live in files of their own: UserDataManager.AdvertisingId.cpp, .UidRecovery.cpp, .RewardConfig.cpp,
// .Levels.cpp and .Terms.cpp.
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Console.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/PrivacyManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUserExtensions.h"
#include "sdk/Scripts/General/GameLifecycleEvents.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace VantorSDK::Scripts::Data {

using Extensions::FirebaseUserExtensions;
using FirebaseScripts::CallableFunctionResult;
using FirebaseScripts::FirebaseManager;
using General::TermsAgreement;
using Logging::ULog;

// Runs the manager from creation to destruction and answers who is signed in. Awake and OnEnable
// gather the collaborators and the level strategy, then Start launches Initialize, which waits for
// the backend, has the advertising identifier fetched and attaches AuthStateChanged to the
// authentication client. Until that wait has ended _auth is null, so IsSignedIn reports false and
// the user getters return nothing. Later returns of focus refresh the reward configuration, and
// CallFunction carries the reward and terms requests to the backend.
engine::RunStatic<std::function<bool()>> UserDataManager::WasWatchingAd{[] { return false; }};

// --- lifecycle ---

void UserDataManager::Awake() {
    Singleton<UserDataManager>::Awake();
    // Asked after the base Awake. The same check in OnEnable and OnDisable keeps a duplicate from
    // touching the game events, so one win is not reported twice.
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
    // Has to follow the choice of strategy, because the reward handler is built from
    // _userDataConfig.
    SubscribeGameEvents();
}

void UserDataManager::OnDisable() {
    if (IsDuplicate()) return;
    UnsubscribeGameEvents();
}

void UserDataManager::OnDestroy() {
    // The handler is bound to this object, so leaving it attached would let the client call into a
    // destroyed manager. _auth is null when start-up never got that far, and then there is nothing
    // to detach.
    if (!IsDuplicate() && _auth)
        _auth->StateChanged -= platform::backend::FirebaseAuth::Handler::Member<&UserDataManager::AuthStateChanged>(this);
    Singleton<UserDataManager>::OnDestroy();
}

void UserDataManager::SubscribeGameEvents() {
    Game::GameLifecycleEvents::OnGameWin += rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedWin>(this);
    Game::GameLifecycleEvents::OnGameLose += rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedLost>(this);
    // A weak reference, so the subscription does not keep the strategy alive; once _userDataConfig
    // lets go of it, the handler does nothing.
    std::weak_ptr<IUserDataManagerConfig> strategy = _userDataConfig;
    // Lambdas cannot be compared with each other, so the delegate gets a key made of the
    // strategy's address and 1. It is also stored, which lets UnsubscribeGameEvents remove exactly
    // this one even if the strategy has changed.
    _rewardPointsHandler = rt::Delegate<>::WithKey(
        _userDataConfig.get(), 1,
        [strategy] {
            if (auto live = strategy.lock()) live->RewardPoints();
        },
        "RewardPoints");
    Game::GameLifecycleEvents::OnGameReward += _rewardPointsHandler;
}

void UserDataManager::UnsubscribeGameEvents() {
    Game::GameLifecycleEvents::OnGameWin -= rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedWin>(this);
    Game::GameLifecycleEvents::OnGameLose -= rt::Delegate<>::Member<&UserDataManager::OnLevelPlayedLost>(this);
    if (_rewardPointsHandler) Game::GameLifecycleEvents::OnGameReward -= _rewardPointsHandler;
    // Cleared so that a second unsubscribe finds nothing to remove.
    _rewardPointsHandler = {};
}

void UserDataManager::Start() { rt::Forget(Initialize(), "UserDataManager.Initialize"); }

rt::BoundTask<void> UserDataManager::Initialize() {
    engine::Ref self(this);
    self->_firebaseManager = FirebaseManager::Instance();
    engine::Console::Log("UserDataManager: Initialize - waiting for the backend connection");
    auto ready = FirebaseManager::WaitForReadyAsync(false);
    // Settle gives the failure back as a value, so it can be logged here. _auth then stays null
    // and the player counts as signed out.
    auto readiness = co_await rt::Settle(ready);
    if (!readiness) {
        // The identifier stays unknown, so the calls waiting for it give up at their own limit.
        ULog::LogError("UserDataManager: the backend connection did not become ready: " +
                       rt::ExceptionMessage(readiness.Failure()));
        co_return;
    }
    // Shutdown may have begun during the wait; from here on new work would be started and the
    // manager's instance requested.
    if (FirebaseManager::IsShuttingDown()) co_return;
    rt::Forget(self->UpdateAdvertisingId(), "UserDataManager.UpdateAdvertisingId");
    // The identifier is requested above in either case. If tracking is not allowed yet, it is
    // requested again once it is, and the captured reference is tested first because the manager
    // may be gone by then.
    if (!PrivacyManager::IsTrackingAllowed()) {
        PrivacyManager::WhenTrackingAllowed += [self] {
            if (self) rt::Forget(self->UpdateAdvertisingId(), "UserDataManager.UpdateAdvertisingId");
        };
    }
    auto* manager = FirebaseManager::Instance();
    self->_auth = manager ? manager->GetAuth() : nullptr;
    // _auth must be set before this line: the client reports its current state to a new listener,
    // and what follows from that report asks IsSignedIn(), which reads _auth.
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
    // The first focus gain belongs to the app's start and only sets the flag. The second and later
    // ones are returns to the app and refresh the configuration.
    if (!_firstLoad) {
        _firstLoad = true;
        return;
    }
    // Coming back from an advert is not coming back to the app.
    if ((*WasWatchingAd)()) return;
    // Forced, so a new call is made even if one is in flight; a joined call could have started
    // before the app was left.
    rt::Forget(UpdateUserRewardConfig(true, nullptr), "UserDataManager.UpdateUserRewardConfig");
}

// --- signed-in state ---

bool UserDataManager::IsSignedIn() const { return _auth && _auth->CurrentUser() != nullptr; }

bool UserDataManager::HasMultiplier() const {
    if (!IsSignedIn()) return false;
    // Without a configuration the multiplier counts as 1, so the answer is no.
    const float multiplier = UserRewardConfig ? UserRewardConfig->Multiplier : 1.0f;
    // The tolerance is relative, with a base of at least 1. A multiplier of 1.5 differs by 0.5
    // against 0.0000015 and counts; 1.0000005 differs by less than 0.000001 and is taken as 1.
    const float tolerance = std::max(0.000001f * std::max(std::fabs(multiplier), 1.0f),
                                     8.0f * std::numeric_limits<float>::denorm_min());
    return std::fabs(multiplier - 1.0f) >= tolerance;
}

void UserDataManager::SignoutUser() {
    engine::Console::Log("UserDataManager: SignoutUser");
    if (_auth) _auth->SignOut();
    // Dropped even when there is no client. UserRewardConfigUpdated is not raised here, so
    // listeners have to take the loss of the configuration from the sign-out events.
    UserRewardConfig = nullptr;
    _lastLevelCompletedResult = nullptr;
}

UserDataManager::User UserDataManager::GetFirebaseUser() const {
    engine::Console::Log("UserDataManager: GetFirebaseUser");
    return _auth ? _auth->CurrentUser() : nullptr;
}

General::TermsAgreement* UserDataManager::GetTermsAgreement() const { return _termsAgreement.Get(); }

rt::Task<std::optional<std::string>> UserDataManager::GetUserId() {
    auto auth = _auth;
    User user = auth ? auth->CurrentUser() : nullptr;
    if (!user) co_return std::nullopt;
    if (FirebaseUserExtensions::HasValidUid(user)) co_return user->UserId();
    // Reached only when the client's uid fails the check; the token may name none either, and the
    // result is then empty.
    auto decode = FirebaseUserExtensions::UserIdFromJwtAsync(user, false);
    std::optional<std::string> uid = co_await decode;
    co_return uid;
}

// --- the gateway ---

UserDataManager::CallTask UserDataManager::CallFunction(const std::string& name, nlohmann::ordered_json data) {
    // Shutdown is checked before Instance() is asked. Each way of having no connection becomes a
    // failed task, so callers meet it where they await the call, just like a failure from the
    // backend.
    auto* manager = FirebaseManager::IsShuttingDown() ? nullptr : FirebaseManager::Instance();
    if (!manager) return rt::FromException<CallableFunctionResult>(rt::InvalidOperationException("the backend connection is gone"));
    _firebaseManager = manager;
    auto call = manager->CallHttpsFunctionAsync(name, std::move(data));
    // Before start-up has made the functions client there is no call to wait for.
    if (!call)
        return rt::FromException<CallableFunctionResult>(rt::InvalidOperationException("the backend connection is not started"));
    return call;
}

} // namespace VantorSDK::Scripts::Data
