#pragma once
// One goal of a level record: a target kind and the level's count for each of the kind's sprites.
#include "engine/Ref.h"
#include "game/Scripts/Gameplay/LevelHandle/TargetScriptable.h"

#include <vector>

namespace Tessary::Scripts::LevelHandle {

struct CountArray {
    std::vector<int> values;
    // values[i], 0 past the end.
    int At(size_t i) const { return i < values.size() ? values[i] : 0; }
};

class Target {
public:
    int index = 0;
    engine::Ref<TargetScriptable> target;
    CountArray count;
};

using TargetListLevelEditor = std::vector<Target>;

} // namespace Tessary::Scripts::LevelHandle
