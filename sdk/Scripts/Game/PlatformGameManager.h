#pragma once
// The game lifecycle contract: the puzzle reports what happens to a level by raising these static
// events; every reaction of the SDK sits in a listener. Raised on the main thread.
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Game/PlatformGameState.h"

namespace VantorSDK::Scripts::Game {

class PlatformGameManager {
public:
    PlatformGameManager() = delete;

    using PlatformGameEvents = rt::Delegate<>;

    // A level was won.
    static inline rt::Event<> OnGameWin;
    // A level was lost.
    static inline rt::Event<> OnGameLose;
    // The progress bar filled.
    static inline rt::Event<> OnGameReward;

    static void GameWin();
    static void GameLose();
    static void GameReward();

    static void ResetStatics();
};

} // namespace VantorSDK::Scripts::Game

RT_TYPE_NAME(VantorSDK::Scripts::Game::PlatformGameManager, "VantorSDK.Scripts.Game.PlatformGameManager")
