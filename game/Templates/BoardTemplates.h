#pragma once
// The board's templates as the editor made them: squares with their border pieces ("Prefabs/Square…"),
// the bottom-row arrow, the plain block ("Blocks/Item") with its bonus hint and destruction effect, the
// bonus items, the move's score pop, and the obstacles' (ObstacleTemplates).
#include "game/Scripts/Gameplay/LevelHandle/Level.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
}

namespace Tessary::Templates {

struct BoardTemplates {
    // The block sprites, one per colour (0 to 5), as the block template and the colour targets name them.
    static constexpr std::array<const char*, Scripts::LevelHandle::Level::kColors> kBlockSprites{
        "item_red", "item_green", "item_yellow", "item_blue", "item_purple", "item_orange"};
    static constexpr const char* kSquare = "Prefabs/Square";
    static constexpr const char* kSquareCorner = "Prefabs/SquareCorner";
    static constexpr const char* kSquareEdgeVertical = "Prefabs/SquareEdgeVertical";
    static constexpr const char* kSquareEdgeHorizontal = "Prefabs/SquareEdgeHorizontal";
    static constexpr const char* kBlock = "Blocks/Item";
    static constexpr const char* kBlockEffect = "Prefabs/Effects/BlockExplosion";
    // The move's score pop (taken from the pool by its name, "Score").
    static constexpr const char* kScorePop = "Prefabs/Effects/Score";
    // The bonus items, as the bonus table names them.
    static constexpr const char* kRocket = "Blocks/Rocket";
    static constexpr const char* kBomb = "Blocks/Bomb";
    static constexpr const char* kPinwheel = "Blocks/Pinwheel";

    // The sprite id of the hint a block of colour color shows when its group would form bonus bonusNum
    // (1 rocket, 2 bomb, 3 pinwheel): "hint_rocket_red" and so on; empty (no hint) for any other number.
    static std::string HintSprite(int bonusNum, int color);

    // A clip of the game's sound table ("Settings/SoundProfiles") by name; null without the table or
    // the clip.
    static engine::AudioClip* SoundClip(const char* name);

    // Gives an item template its editor icons (the first standing for the item), by sprite id.
    static void AddIconEditor(engine::GameObject* root, const std::vector<std::string>& spriteIds);

    // Registers the templates with the running engine (templates belong to one engine), the obstacles'
    // with them.
    static void Register();
};

} // namespace Tessary::Templates
