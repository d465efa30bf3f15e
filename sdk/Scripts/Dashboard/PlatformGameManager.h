#pragma once
// The game lifecycle contract: the puzzle reports what happens to a level by raising the static events
// (GameLifecycleEvents) through the current instance; every reaction of the SDK sits in a listener. A scene supplies
// the component (nothing creates it in code); the newest one wins. Raised on the main thread.
// It sits in the dashboard's folder, the lowest of the features, since the play entry, the connectivity
// watchdog and the message center's popups pause and resume the level through it (namespace Game kept).
//
// Each event starts with one empty handler, so a raise never meets an empty list. A listener that
// fails is logged and the rest of that raise still runs: one broken listener must not keep a won level
// from its report or its win popup.
//
//   PlatformGameManager::Raise<&PlatformGameManager::GameWin>();   // through Instance(), checked
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/GameLifecycleEvents.h"

#include <string>

namespace VantorSDK::Scripts::Game {

class PlatformGameManager : public engine::Component, public GameLifecycleEvents {
public:
    using PlatformGameEvents = rt::Delegate<>;
    using GameStateChangedEventHandler = rt::Delegate<PlatformGameState, PlatformGameState>;

    // The current instance; null before a scene supplied one and once its component was destroyed.
    static PlatformGameManager* Instance() { return _instance->Get(); }

    // The events (OnGameWin, OnGameStateChanged, ...) are GameLifecycleEvents'.

    PlatformGameState GameStatus() const { return gameStatus; }
    // The current instance's status; once its scene is gone, the status the last instance held (None
    // before any). For readers that run across scenes: they never reach a destroyed instance.
    static PlatformGameState CurrentGameStatus();
    // Logs the new state (Playing, Pause, Win, Lose) even when unchanged; raises the change only when
    // the value differs.
    void SetGameStatus(PlatformGameState value);

    // The raisers: one line through the logging facade, then the event. None changes GameStatus.
    void GameLoaded();
    void GameStart();
    void GamePlaying();
    void GamePause();
    void GameWin();
    void GameLose();
    void GameForfeit();
    void GameComplete();
    void GameReward();
    void GameLeave();
    void GameStopMusic();
    // Held while a message-centre popup shows: raised once the last popup has closed.
    void GameContinue();

    // The two steps behind GameContinue.
    void CheckForPopups();
    void InvokeGameContinue();

    // Only battle mode may call it; this game has none: always NotImplementedException.
    void BattleComplete();

    // Calls a raiser on the current instance. Without one (none supplied, or destroyed with its scene)
    // it logs an error naming the raiser and raises nothing.
    template <void (PlatformGameManager::*Raiser)()>
    static void Raise() {
        if (auto* instance = Instance()) {
            (instance->*Raiser)();
            return;
        }
        LogMissingInstance(std::string(rt::detail::MemberName<Raiser>()));
    }

    void Awake() override;
    void OnDestroy() override;

private:
    static void LogMissingInstance(const std::string& raiser);
    rt::Delegate<> HeldContinue();

    PlatformGameState gameStatus = PlatformGameState::None;
    // Continues waiting for the popups to close.
    int _heldContinues = 0;
    static inline engine::RunStatic<engine::Ref<PlatformGameManager>> _instance;
    static inline engine::RunStatic<PlatformGameState> _lastGameStatus{PlatformGameState::None};
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::PlatformGameManager, "VantorSDK.Scripts.Game.PlatformGameManager")
