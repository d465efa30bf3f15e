#pragma once
// Records the SDK's game lifecycle events in the order the game raised them.
#include "runtime/Event.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"

#include <string>
#include <vector>

namespace Tessary::Testing {

// The lifecycle events, in the order they were raised.
class LifecycleLog {
public:
    LifecycleLog() {
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGameLoaded, "loaded");
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGameStart, "start");
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGamePlaying, "playing");
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGamePause, "pause");
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGameComplete, "complete");
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGameWin, "win");
        Watch(VantorSDK::Scripts::Game::PlatformGameManager::OnGameLose, "lose");
    }
    std::vector<std::string> events;

private:
    template <class Event>
    void Watch(Event& event, const char* name) {
        *event += rt::Delegate<>([this, name] { events.emplace_back(name); });
    }
};

} // namespace Tessary::Testing
