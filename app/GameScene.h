#pragma once
// The "game" scene as the editor set it up for the board: the camera with its handler, the level manager
// with its score and moves counters, the game manager, the object pool, the board and its pivot, the
// popup manager with its fader, the activity blocker and the advert-gated buttons' handler (the popups
// themselves are templates in game/Templates/PopupTemplates), the target widgets' container, the star
// bar, the session counter, the tutorial manager and its mascot, the regeneration banner, the interface's event system and canvas with the board area and the
// music and sound toggles, the in-level booster panel and the developer displays, and (on the first visit)
// the sound service. The level manager starts the displayed level with the scene. The templates the board
// and its pool use are the game's own (game/Templates).
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"

#include <array>
#include <string>
#include <utility>

namespace engine {
class Transform;
}
namespace Tessary::Scripts {
class LevelManager;
}

namespace app {

class GameScene {
public:
    static constexpr const char* kSceneName = "game";
    // The in-level boosters' buttons, in panel order ("booster_button 1" to 4), with their icons.
    static constexpr std::array<std::pair<Tessary::Scripts::BoostType, const char*>, 4> kInLevelBoosters{
        {{Tessary::Scripts::BoostType::Hammer, "booster_hammer"},
         {Tessary::Scripts::BoostType::Torpedo, "booster_torpedo"},
         {Tessary::Scripts::BoostType::Pot, "booster_pot"},
         {Tessary::Scripts::BoostType::Random, "booster_shuffle"}}};

    // The board area the camera fits the board into: the canvas less these units of height, its centre
    // kFieldAreaDrop units below the canvas's middle. That leaves 400 units above it and 200 below, where
    // the interface stays.
    static constexpr float kFieldAreaMargins = 600;
    static constexpr float kFieldAreaDrop = 100;

    // The scene's objects.
    static void Build(engine::Scene scene);
    // The game's templates and the scene's builder under "game" (once per engine, before its boot).
    static void Register();

private:
    // The sound service (first visit only) and the handler that re-applies the interface-sound mute.
    static void BuildSound();
    // The panel under the board: one button per in-level booster, tagged "Booster", each with its icon,
    // count and "lock" child; the shuffle's is "booster_button 4".
    static void BuildBoosters(engine::Transform* canvas, Tessary::Scripts::LevelManager* manager);
    // The tutorial's mascot ("Polaris"), hidden until a step shows it.
    static void BuildMascot();
    // The frame counter and the block-spawn randomiser's display and toggle.
    static void BuildDeveloperDisplays(engine::Transform* canvas);
};

} // namespace app
