#pragma once
// One goal of the running level, as the board expands it for display.
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"

#include <vector>

namespace Tessary::Scripts::LevelHandle {

class TargetSprite {
public:
    std::vector<engine::Ref<engine::Sprite>> sprites;
    int count = 0;
    bool countFromField = false;
    engine::Prefab prefab;
};

} // namespace Tessary::Scripts::LevelHandle
