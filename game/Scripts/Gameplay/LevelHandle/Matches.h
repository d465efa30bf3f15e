#pragma once
// One same-colour group of two or more found by the board's per-frame search. Groups and their lists
// are reused frame after frame.
#include "engine/Ref.h"

#include <vector>

namespace Tessary::Scripts {

namespace Items {
class Item;
}

class Matches {
public:
    std::vector<engine::Ref<Items::Item>> items;
};

} // namespace Tessary::Scripts
