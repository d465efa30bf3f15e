#pragma once
// A box: an obstacle worn down by pops beside it; its animator plays "fish" as it breaks.
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class Box : public Item {
public:
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false,
                          std::string effectName = {}, bool destroyAround = false) override;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Box, "Tessary.Scripts.Items.Box")
