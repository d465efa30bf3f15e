/*
 * Raises the level's lifecycle events on PlatformGameManager, using flags so that the start and
 * the win are each reported once.
 */
#include "app/scenes/LevelManagerStandIn.h"

#include "sdk/Scripts/Game/PlatformGameManager.h"
#include "sdk/Scripts/Loading/SceneChecker.h"

namespace app::scenes {

using VantorSDK::Scripts::Game::PlatformGameManager;
using VantorSDK::Scripts::Game::PlatformGameState;

void LevelManagerStandIn::Awake() { _instance = this; }

void LevelManagerStandIn::Start() { PlatformGameManager::Raise<&PlatformGameManager::GameLoaded>(); }

void LevelManagerStandIn::Update() {
    // Checked every frame, since loading may outlast Start.
    if (_started || VantorSDK::Scripts::Loading::SceneChecker::IsLoading()) return;
    _started = true;
    PlatformGameManager::Raise<&PlatformGameManager::GameStart>();
    PlatformGameManager::Raise<&PlatformGameManager::GamePlaying>();
    if (auto* lifecycle = PlatformGameManager::Instance()) lifecycle->SetGameStatus(PlatformGameState::Playing);
    // Set last, so a Win() call made during the raises above returns false.
    _playing = true;
}

bool LevelManagerStandIn::Win() {
    if (!_playing || _over) return false;
    // Both flags change before the events, so a handler calling Win() again gets false.
    _playing = false;
    _over = true;
    PlatformGameManager::Raise<&PlatformGameManager::GameComplete>();
    PlatformGameManager::Raise<&PlatformGameManager::GameWin>();
    return true;
}

} // namespace app::scenes
