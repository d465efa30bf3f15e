#pragma once
// The bomb: clears the 3 × 3 square around it; with a second bomb the 7 × 7 box around the pair, with a
// rocket the two-wide cross.
#include "engine/Coroutine.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Items {

class Bomb : public BonusItem {
public:
    // The effect two bombs are handed to; its signal reaction kBlastReaction runs the blast.
    static constexpr const char* kBombBombEffect = "DoubleBonusPrefabs/BombBomb";
    static constexpr int kBlastReaction = 1;

    Bomb() { type = BonusItemTypes::Bomb; }

    // One more move window, the square around the bomb, then callback.
    void ActivateBonus(bool byTouch, std::function<void()> callback) override;
    // Two bombs: the second moves onto the first in time, then the pair's effect takes over both; a bomb
    // with a rocket: the board's animated rocket-and-bomb.
    void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time) override;

private:
    engine::Routine BombBombRoutine(engine::Ref<BonusItem> second, std::function<void()> callback, float time);
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::Bomb, "Tessary.Scripts.Items.Bomb")
