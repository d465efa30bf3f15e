#pragma once
// The obstacles' templates as the editor made them, under their resource paths: the box, the layered block
// (a plain block with three extra layers), the jelly, the aquarium and its fish, the snail and the glass
// overlay. Each obstacle's first sprite is what its target kind counts (kSprites).
#include <array>

namespace Tessary::Templates {

struct ObstacleTemplates {
    static constexpr const char* kBox = "Blocks/Box";
    static constexpr const char* kLayeredBlock = "Blocks/LayeredBlock";
    static constexpr const char* kJelly = "Blocks/JellySpreading";
    static constexpr const char* kAquarium = "Blocks/Aquarium";
    static constexpr const char* kSnail = "Blocks/Snail";
    static constexpr const char* kGlass = "Blocks/GlassSquare";
    static constexpr const char* kFishEffect = "Prefabs/Effects/Fish";

    // The sprites the targets count: the box, the layered block's frame, the jelly, the released fish, the
    // snail and the glass.
    static constexpr const char* kBoxSprite = "box";
    static constexpr const char* kLayeredSprite = "layered_block";
    static constexpr const char* kJellySprite = "jelly";
    static constexpr const char* kAquariumSprite = "aquarium";
    static constexpr const char* kFishSprite = "fish";
    static constexpr const char* kSnailSprite = "snail";
    static constexpr const char* kGlassSprite = "glass";
    // The layered block's extra layers, and the hits a snail takes.
    static constexpr int kLayers = 3;
    static constexpr int kSnailHp = 2;

    // Registers the templates with the running engine (templates belong to one engine).
    static void Register();
};

} // namespace Tessary::Templates
