#pragma once
// The reward display overlay of the game, "Prefabs/Vantor SDK - Game Canvas": what the editor laid out
// for it. The points display with its counter, panel, slot reels and multiplier texts; the party-power
// panel; the level reward quote and its slider; the points and streak coin targets; the interface
// sounds; and the templates these create: three tier coin effects (a points stream and a streak stream
// each), the tier texts, the tier-3 confetti and the party-power burst. The animators carry the clips
// and timings whose events drive the components (the panels' appear, tick-down and slide clips).
#include <string>

namespace engine {
class GameObject;
}

namespace VantorSDK::Scripts::Game {

inline constexpr const char* kRewardDisplayTemplate = "Prefabs/Vantor SDK - Game Canvas";

// Registers the overlay and the templates it creates with the running engine.
void RegisterRewardDisplayTemplates();

// Creates the overlay (kept across scene loads); the templates must be registered.
engine::GameObject* CreateRewardDisplay();

} // namespace VantorSDK::Scripts::Game
