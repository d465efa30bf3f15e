#pragma once
// A sprite set that belongs to one level.
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"

#include <vector>

namespace Tessary::Scripts::LevelHandle {

class SpritePerLevel {
public:
    int level = 0;
    std::vector<engine::Ref<engine::Sprite>> Sprites;
};

} // namespace Tessary::Scripts::LevelHandle
