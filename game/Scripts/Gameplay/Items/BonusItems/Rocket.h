#pragma once
// The rocket bonus: it clears the line it points along. Its direction is its rotation: 0° is horizontal,
// −90° about the view axis vertical.
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class Rocket : public BonusItem {
public:
    // True when the rocket's right vector lies exactly along the world's right.
    bool IsHorrizontal() const;
    // Turns the rocket to 0° (horizontal) or −90° (vertical) through Rotate.
    void SetHorizontal(bool horizontal);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Rocket, "Tessary.Scripts.Items.Rocket")
