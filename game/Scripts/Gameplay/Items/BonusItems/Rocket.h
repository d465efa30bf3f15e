#pragma once
// The rocket: clears the line it points along. Its direction is its rotation: 0° is horizontal, −90°
// about the view axis vertical; each time it is taken from the pool it points either way with equal
// chance. Two rockets clear a three-wide cross, a rocket with a bomb the two-wide cross.
#include "engine/Coroutine.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class Rocket : public BonusItem {
public:
    // The effects a rocket and a rocket pair are handed to.
    static constexpr const char* kRocketEffect = "DoubleBonusPrefabs/RocketEffect";
    static constexpr const char* kRocketRocketEffect = "DoubleBonusPrefabs/RocketRocket";

    Rocket() { type = BonusItemTypes::Rocket; }

    // A random direction (a draw of 0 or 1; 1 is vertical), then the bonus's look.
    void OnEnable() override;
    // Logs "Rocket: Rocket activate"; unless handed to a pair: one more move window, the sweep from its
    // cell, and its own removal at once (the sweep carries on without it).
    void ActivateBonus(bool byTouch, std::function<void()> callback) override;
    // Two rockets: the second moves onto the first in time, then the pair's three-wide cross; with a bomb
    // the board's animated rocket-and-bomb.
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override;
    // The line's summed score shown at the rocket and the line swept from the cell; callback at its end.
    void AnimateBonus(engine::Vector2Int vector2Int, std::function<void()> callback) override;

    // True when the rocket's right vector lies exactly along the world's right.
    bool IsHorrizontal() const;
    // Turns the rocket to 0° (horizontal) or −90° (vertical) through Rotate.
    void SetHorizontal(bool horizontal);

private:
    engine::Routine RocketRocketRoutine(engine::Ref<BonusItem> second, std::function<void()> callback, float time);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Rocket, "Tessary.Scripts.Items.Rocket")
