/*
 * Forwards each game call to its static event and empties all three events at subsystem
 * registration, so that listeners of an earlier run do not hear the next one.
 */
#include "sdk/Scripts/Game/PlatformGameManager.h"

#include "engine/StartupHooks.h"

namespace VantorSDK::Scripts::Game {

namespace {
ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "PlatformGameManager reset",
                    [] { PlatformGameManager::ResetStatics(); });
} // namespace

void PlatformGameManager::GameWin() { OnGameWin.Raise(); }
void PlatformGameManager::GameLose() { OnGameLose.Raise(); }
void PlatformGameManager::GameReward() { OnGameReward.Raise(); }

void PlatformGameManager::ResetStatics() {
    OnGameWin.Clear();
    OnGameLose.Clear();
    OnGameReward.Clear();
}

} // namespace VantorSDK::Scripts::Game
