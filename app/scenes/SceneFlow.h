#pragma once
// What the editor places in the program's scenes of the flow splash -> loading -> dashboard -> loading
// -> game -> loading -> dashboard: the splash with its terms gate (app/scenes/SplashScene); the loading
// screen, as the rewards SDK builds it (sdk/Scripts/Loading/LoadingScene); a small dashboard; the
// game scene with the lifecycle contract, the game handler, its buttons, its play entry and the puzzle
// (app/GameScene, whose templates it registers).
// Registered once the engine exists (before its boot), and again for every new engine.
#include <functional>

namespace app::scenes {

// extraSplash adds what the run places in the splash besides the gate (the development session).
void RegisterSceneFlow(std::function<void()> extraSplash = {});

} // namespace app::scenes
