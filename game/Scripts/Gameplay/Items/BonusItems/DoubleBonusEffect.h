#pragma once
// The effect object a combined pair of bonuses hands its firing to (the rocket-and-bomb cross and the
// like): it receives both bonuses, the callback to run when the combined firing is over, and the cell it
// stands on. The kinds of effect derive from it and run the firing themselves.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "runtime/TypeName.h"

#include <functional>

namespace Tessary::Scripts::Items {

class DoubleBonusEffect : public engine::Component {
public:
    engine::Ref<BonusItem> firstBonus, secondBonus;
    std::function<void()> callBack;
    engine::Vector2Int cell;

    virtual void SetUp(BonusItem* first, BonusItem* second, std::function<void()> callback, engine::Vector2Int at) {
        firstBonus = engine::Ref<BonusItem>(first);
        secondBonus = engine::Ref<BonusItem>(second);
        callBack = std::move(callback);
        cell = at;
    }
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::DoubleBonusEffect, "Tessary.Scripts.Items.DoubleBonusEffect")
