#pragma once
// An in-level booster button. Here the least the level needs of it: its type and count, whether it is
// selected (armed), unselecting it (which empties the game manager's armed lists) and giving counts back.
// Storing the count and the button's look come with the boosters themselves.
#include "engine/Component.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Boosts {

class BoostButton : public engine::Component {
public:
    BoostType boostType = BoostType::None;
    int count = 0;
    bool selected = false;

    void IncrementBoostCount(int n) { count += n; }
    void Unselect();
};

} // namespace Tessary::Scripts::Boosts

RT_TYPE_NAME(Tessary::Scripts::Boosts::BoostButton, "Tessary.Scripts.Boosts.BoostButton")
