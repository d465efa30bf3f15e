#pragma once
// A booster button. Here the least the level and its menus need of it: its type, its count (stored
// under the type's name whenever it changes), how many items a pre-level choice places, whether it is
// selected (armed), unselecting it (which empties the game manager's armed lists), giving counts back,
// and the icon the win menu shows when it rewards the button. The button's look and arming come with
// the boosters themselves.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "game/Scripts/Gameplay/Boosts/BoostType.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Boosts {

class BoostButton : public engine::Component {
public:
    BoostType boostType = BoostType::None;
    int count = 0;
    // Copies of the type a pre-level choice adds to the game manager's list.
    int countItems = 3;
    bool selected = false;
    engine::Ref<engine::Image> icon;

    // Sets the count and stores it under the type's name.
    void SetCount(int value);
    void IncrementBoostCount(int n) { SetCount(count + n); }
    void Unselect();
};

} // namespace Tessary::Scripts::Boosts

RT_TYPE_NAME(Tessary::Scripts::Boosts::BoostButton, "Tessary.Scripts.Boosts.BoostButton")
