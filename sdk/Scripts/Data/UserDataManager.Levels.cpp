// The user data manager's levels: the game's win, loss and reward events, the level strategy, the report
// of a finished level and the battle results.
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Data/BattleResult.h"
#include "sdk/Scripts/Data/Model/LevelCompletedResult.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/TermsAgreement.h"

namespace VantorSDK::Scripts::Data {

using FirebaseScripts::CallableFunctionResult;
using General::TermsAgreement;
using Logging::ULog;
using Json = nlohmann::ordered_json;

namespace {

// Subscribing in OnLevelPlayedAsync and unsubscribing in OnTermsAgreedAsync both build the
// delegate here, so the removal names the same static method as the addition.
rt::Delegate<> TermsAgreedHandler() {
    return rt::Delegate<>::Static<&UserDataManager::DefaultUserDataConfig::OnTermsAgreed>();
}

} // namespace

UserDataManager::LevelCompletedResultPtr UserDataManager::GetLastLevelCompletedResult() const {
    engine::Console::Log(_lastLevelCompletedResult ? "UserDataManager: GetLastLevelCompletedResult - a result is held"
                                                   : "UserDataManager: GetLastLevelCompletedResult - the result is null");
    return _lastLevelCompletedResult;
}

void UserDataManager::OnLevelPlayedWin() {
    ULog::Log("UserDataManager: OnLevelPlayedWin");
    // Set before the strategy runs, so listeners to the events it leads to read the outcome of
    // this level.
    WonLastLevelPlayed = true;
    if (_userDataConfig) _userDataConfig->OnLevelPlayed();
}

void UserDataManager::OnLevelPlayedLost() {
    ULog::Log("UserDataManager: OnLevelPlayedLost");
    WonLastLevelPlayed = false;
    if (_userDataConfig) _userDataConfig->OnLevelPlayed();
}

// A null result tells listeners that the level ended without a report.
void UserDataManager::OnLevelCompleteSignedOut() { OnLevelComplete->Raise(nullptr); }

// Turns a level reply into the manager's state and then announces it. The result, configuration
// and preferences are stored before either event is raised, so a listener that reads the manager
// sees the new values. Both callers run this inside their try block, so an exception from parsing
// or from a listener ends up in their log.
void UserDataManager::AnnounceLevelResult(const CallableFunctionResult& reply, bool stampReceiveTime) {
    LevelCompletedResultPtr result = Model::LevelCompletedResult::From(&reply);
    _lastLevelCompletedResult = result;
    UserRewardConfig = result->RewardConfig;
    if (stampReceiveTime) _lastUrcReceivedTimestampUtc = engine::WallClock::UtcNow();
    engine::PlayerPrefs::SetString(Constants::Prefs::HAS_EARNED_PERIOD_MAX, result->HasEarnedPeriodMax ? "True" : "False");
    // Newly earned points clear the mark that the period maximum was shown.
    if (result->EarnedLoyaltyPoints) engine::PlayerPrefs::DeleteKey(Constants::Prefs::HAS_SHOWN_EARNED_PERIOD_MAX);
    engine::PlayerPrefs::Save();
    OnLevelComplete->Raise(result);
    UserRewardConfigUpdated->Raise(result->RewardConfig);
}

// A plain task, not bound to the manager: a failed level report still reaches the crash reports when the
// manager is gone by the time its reply comes; only what the manager holds is skipped then.
rt::Task<void> UserDataManager::ReportLevelCompleted() {
    // Held as a checked reference because the manager may be destroyed during the await; each use
    // after it tests self first.
    engine::Ref self(this);
    ULog::Log("UserDataManager: ReportLevelCompleted");
    self->_isFetchingLevelComplete = true;
    std::exception_ptr failure;
    try {
        // Raised before the backend call starts, so listeners hear of the pending reward ahead of
        // its result.
        OnLevelFetchReward->Raise(nullptr);
        auto call = self->_fetchingLevelCompleteTask.Start(self->CallFunction(LevelCompleteFunc, nullptr));
        // Records the sign-in state at the time of the call; the player may sign in or out before
        // the reply comes.
        self->_urcWasSignedIn = self->IsSignedIn();
        CallableFunctionResult reply = co_await call;
        if (self) self->AnnounceLevelResult(reply, true);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "ReportLevelCompleted", false, true);
    // Placed after the catch, so a failed call clears the flag just as a successful one does.
    if (self) self->_isFetchingLevelComplete = false;
}

// A plain task for the same reason as the one above.
rt::Task<void> UserDataManager::ReportLevelCompleted(int earnedVantorPoints) {
    // Unlike the overload without arguments, this one sends the points: 50 goes out as
    // {"earnedVantorPoints": 50}. It raises no OnLevelFetchReward, does not go through
    // _fetchingLevelCompleteTask, and leaves the recorded sign-in state and the configuration's
    // receive time as they were.
    engine::Ref self(this);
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

// Takes a level result that came with a battle reply, so no backend call is made here. It raises
// OnLevelComplete but not UserRewardConfigUpdated, and leaves the period preferences alone.
void UserDataManager::OnBattleResultReceived(const Game::BattleResult& result) {
    // A battle reply without its level result has nothing to store or announce.
    if (!result.LevelResult) {
        ULog::LogError("UserDataManager: OnBattleResultReceived - the battle result carries no level result");
        return;
    }
    _lastLevelCompletedResult = result.LevelResult;
    WonLastLevelPlayed = result.DidWin;
    // Writes into the shared result object, so whoever holds it sees the change. It is done before
    // the event, whose listeners then read a win as earned points and a loss as none.
    result.LevelResult->EarnedLoyaltyPoints = result.DidWin;
    SetBattleComplete(result.LevelResult);
    OnLevelComplete->Raise(result.LevelResult);
}

// Stores the result and its configuration without raising an event; the caller announces it. A
// null result is logged and the earlier values stay.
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

void UserDataManager::DefaultUserDataConfig::OnLevelPlayed() {
    // Nobody awaits the task: OnLevelPlayedAsync catches and logs its own failures. The two entry
    // points below work the same way.
    rt::Forget(OnLevelPlayedAsync(), "UserDataManager.OnLevelPlayedAsync");
}

void UserDataManager::DefaultUserDataConfig::RewardPoints() {
    rt::Forget(RewardPointsAsync(), "UserDataManager.RewardPointsAsync");
}

void UserDataManager::DefaultUserDataConfig::OnTermsAgreed() {
    rt::Forget(OnTermsAgreedAsync(), "UserDataManager.OnTermsAgreedAsync");
}

// Chooses what a finished level leads to. A signed-in player who has agreed gets a report now; one
// who has not is shown the terms, and the report waits for OnTermsAgreedAsync. In the remaining
// cases, a missing terms service among them, listeners get a null result.
rt::Task<void> UserDataManager::DefaultUserDataConfig::OnLevelPlayedAsync() {
    std::exception_ptr failure;
    try {
        ULog::Log("UserDataManager: OnLevelPlayed");
        // The shutdown check comes before Instance, so the manager is not asked for while it is
        // going away.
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
            // Subscribed before the terms are shown, so an acceptance given while they open is not
            // missed.
            terms->OnTermsAgreed += TermsAgreedHandler();
            terms->ShowTermsOfServiceAgreement();
        } else {
            engine::Console::Log("UserDataManager: OnLevelPlayed - nobody is signed in");
            // Without a manager the event is raised directly, so listeners still learn that the
            // level is over.
            if (manager) manager->OnLevelCompleteSignedOut();
            else OnLevelComplete->Raise(nullptr);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) ULog::Log(failure, "UserDataManager: OnLevelPlayed()", false, true);
}

// The level report of the live manager; nothing once it is shutting down.
rt::Task<void> UserDataManager::DefaultUserDataConfig::ReportThroughLiveManager() {
    auto* manager = UserDataManager::IsShuttingDown() ? nullptr : UserDataManager::Instance();
    // The completed task lets callers await the result without a null check.
    return manager ? manager->ReportLevelCompleted() : rt::CompletedTask();
}

rt::Task<void> UserDataManager::DefaultUserDataConfig::OnTermsAgreedAsync() {
    std::exception_ptr failure;
    try {
        engine::Console::Log("User has agreed to terms.");
        // Unsubscribes before reporting, so this subscription pays out for one acceptance only.
        // The service is touched only if it exists and is not shutting down, so none is created
        // just to remove a handler.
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

// Goes straight to the report, without the sign-in and terms branches of OnLevelPlayedAsync. With
// no live manager it completes without doing anything more.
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

} // namespace VantorSDK::Scripts::Data
