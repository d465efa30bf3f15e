#pragma once
// The game lifecycle contract's events (PlatformGameManager raises them through its current instance).
// They are declared here, below the game's folder, so that the services that react to a level (the
// user data's level reports and rewards) listen without reaching the lifecycle component itself; every
// reader names them as PlatformGameManager::OnGameWin and so on.
//
// Each event starts with one empty handler, so a raise never meets an empty list.
#include "engine/RunStatic.h"
#include "runtime/Event.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/PlatformGameState.h"

namespace VantorSDK::Scripts::Game {

struct GameLifecycleEvents {
    static inline engine::RunStatic<rt::Event<>> OnGameLoaded{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameStart{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGamePlaying{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGamePause{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameWin{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameLose{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameForfeit{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameComplete{engine::kPrepared,
                                                                &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameReward{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameContinue{engine::kPrepared,
                                                                &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameLeave{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<rt::Event<>> OnGameStopMusic{engine::kPrepared,
                                                                 &General::WithEmptyHandler};
    // (newState, oldState), raised only when the state really changes.
    static inline engine::RunStatic<rt::Event<PlatformGameState, PlatformGameState>> OnGameStateChanged{
        engine::kPrepared, &General::WithEmptyHandler};
};

} // namespace VantorSDK::Scripts::Game
