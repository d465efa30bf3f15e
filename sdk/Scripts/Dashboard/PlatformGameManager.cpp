/*
 * Turns calls about a level's progress into raises of the static lifecycle events and keeps the
 * state that the game reports. A raiser logs its name and then runs its event's listeners one by
 * one through RaiseEach, so a failure stays with the listener that caused it. GameContinue takes a
 * longer way: while a popup shows, it subscribes to the popups' closing event, and the raise comes
 * from there. The current instance and the last known status are shared statics, so Awake,
 * SetGameStatus and OnDestroy each take care which instance may write them.
 */
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"

#include "runtime/Exceptions.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Logging/ULog.h"

#include <exception>

namespace VantorSDK::Scripts::Game {

using Dashboard::NotificationCenter::NotificationCenterPopups;
using Logging::ULog;

namespace {

// Calls every listener of one raise in subscription order; a failing listener is logged and the
// others still run. A listener whose object is gone is not called and leaves the list.
template <class... Args>
void RaiseEach(rt::Event<Args...>& event, const char* eventName, Args... args) {
    for (const auto& handler : event.GetInvocationList()) {
        if (!handler.IsAlive()) {
            event.Remove(handler);
            continue;
        }
        try {
            // The arguments go to each handler as they are, not forwarded, so one handler cannot
            // move a value away from the next.
            handler(args...);
        } catch (...) {
            ULog::Log(std::current_exception(),
                      std::string("PlatformGameManager.") + eventName + " listener " + handler.MethodName(), false, true);
        }
    }
}

// Logs first, so the raiser's line stands above whatever its listeners log. For GameWin that line
// is "PlatformGameManager: GameWin()", while a failing listener is reported under
// "PlatformGameManager.OnGameWin".
void Report(const char* raiser, rt::Event<>& event, const char* eventName) {
    ULog::Log(std::string("PlatformGameManager: ") + raiser + "()");
    RaiseEach(event, eventName);
}

// One key for the held continue's subscription, so that InvokeGameContinue can take it out again.
constexpr std::uintptr_t kHeldContinueKey = 1;
} // namespace

void PlatformGameManager::Awake() {
    // The newest instance wins: an older one still alive gives up its component (not its object).
    auto* older = _instance->Get();
    // An instance already on its way out is not destroyed a second time.
    if (older && older != this && !older->IsDestroyRequested()) engine::Object::Destroy(older);
    // Set before the older one's OnDestroy runs at the end of its deferred destruction, so that
    // call no longer finds itself current and leaves the remembered status alone.
    _instance = this;
}

PlatformGameState PlatformGameManager::CurrentGameStatus() {
    if (auto* instance = Instance()) return instance->gameStatus;
    return _lastGameStatus;
}

// The field is stored before the raise, so a listener that reads GameStatus sees the new value.
// From Playing, setting Pause raises (Pause, Playing).
void PlatformGameManager::SetGameStatus(PlatformGameState value) {
    auto old = gameStatus;
    gameStatus = value;
    // An older instance that is still waiting for its destruction must not overwrite the status of
    // the current one.
    if (_instance->Get() == this) _lastGameStatus = value;
    switch (value) {
    case PlatformGameState::Playing: ULog::Log("PlatformGameManager: GameState => Playing"); break;
    case PlatformGameState::Pause: ULog::Log("PlatformGameManager: GameState => Pause"); break;
    case PlatformGameState::Win: ULog::Log("PlatformGameManager: GameState => Win"); break;
    case PlatformGameState::Lose: ULog::Log("PlatformGameManager: GameState => Lose"); break;
    case PlatformGameState::None:
    case PlatformGameState::PrePlay: break;
    }
    if (gameStatus != old) RaiseEach(*OnGameStateChanged, "OnGameStateChanged", gameStatus, old);
}

// Nothing ties the two names to the event in these calls: keep all three arguments in step, or the
// log names a different event from the one raised.
void PlatformGameManager::GameLoaded() { Report("GameLoaded", OnGameLoaded, "OnGameLoaded"); }
void PlatformGameManager::GameStart() { Report("GameStart", OnGameStart, "OnGameStart"); }
void PlatformGameManager::GamePlaying() { Report("GamePlaying", OnGamePlaying, "OnGamePlaying"); }
void PlatformGameManager::GamePause() { Report("GamePause", OnGamePause, "OnGamePause"); }
void PlatformGameManager::GameWin() { Report("GameWin", OnGameWin, "OnGameWin"); }
void PlatformGameManager::GameLose() { Report("GameLose", OnGameLose, "OnGameLose"); }
void PlatformGameManager::GameForfeit() { Report("GameForfeit", OnGameForfeit, "OnGameForfeit"); }
void PlatformGameManager::GameComplete() { Report("GameComplete", OnGameComplete, "OnGameComplete"); }
void PlatformGameManager::GameReward() { Report("GameReward", OnGameReward, "OnGameReward"); }
void PlatformGameManager::GameLeave() { Report("GameLeave", OnGameLeave, "OnGameLeave"); }
void PlatformGameManager::GameStopMusic() { Report("GameStopMusic", OnGameStopMusic, "OnGameStopMusic"); }

// Does not use Report, which would raise at once and leave no room for the popup check.
void PlatformGameManager::GameContinue() {
    ULog::Log("PlatformGameManager: GameContinue()");
    CheckForPopups();
}

// Builds a new delegate on each call, yet the same owner and key make it match the one subscribed
// earlier. A lambda alone could not be compared.
rt::Delegate<> PlatformGameManager::HeldContinue() {
    // Held through a Ref: a continue still waiting when this component is destroyed raises nothing.
    return rt::Delegate<>::WithKey(
        this, kHeldContinueKey,
        [self = engine::Ref<PlatformGameManager>(this)] {
            if (self) self->InvokeGameContinue();
        },
        "InvokeGameContinue", "PlatformGameManager");
}

void PlatformGameManager::CheckForPopups() {
    // Asked first because NotificationCenterPopups::Instance() creates the popups when there are
    // none.
    if (Data::UserDataManager::IsCreated()) {
        if (auto* popups = NotificationCenterPopups::Instance()) {
            popups->CheckForMessages(true);
            // Asked after the message check, so that a popup brought up by that check holds the
            // continue too.
            if (popups->PopUpDisplayed()) {
                popups->AllPopUpsClosed += HeldContinue();
                ++_heldContinues;
                return;
            }
        }
    }
    RaiseEach(*OnGameContinue, "OnGameContinue");
}

void PlatformGameManager::InvokeGameContinue() {
    // The count guards a direct call with nothing held. With two held, the closing event calls
    // this twice: the count goes from 2 to 1 to 0, with one raise each time.
    if (NotificationCenterPopups::IsCreated() && _heldContinues > 0) {
        NotificationCenterPopups::Instance()->AllPopUpsClosed -= HeldContinue();
        --_heldContinues;
    }
    RaiseEach(*OnGameContinue, "OnGameContinue");
}

void PlatformGameManager::BattleComplete() {
    throw rt::NotImplementedException("call this only in battle mode (used to display banner ads)");
}

void PlatformGameManager::OnDestroy() {
    // Needed even though SetGameStatus stores the value: an instance that never set a status must
    // leave None behind, not its predecessor's status.
    if (_instance->Get() == this) _lastGameStatus = gameStatus;
    // Continues still held by popups belong to this instance's level; they are dropped with it.
    if (NotificationCenterPopups::IsCreated() && !NotificationCenterPopups::IsShuttingDown()) {
        auto* popups = NotificationCenterPopups::Instance();
        // One removal for each held continue, since each GameContinue added its own subscription.
        for (; _heldContinues > 0; --_heldContinues) popups->AllPopUpsClosed -= HeldContinue();
    }
}

void PlatformGameManager::LogMissingInstance(const std::string& raiser) {
    ULog::LogError("PlatformGameManager: " + raiser + "() called without an instance; nothing raised");
}

} // namespace VantorSDK::Scripts::Game
