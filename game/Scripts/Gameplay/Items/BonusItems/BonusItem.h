#pragma once
// The power-up blocks (rocket, bomb, pinwheel). A bonus fires when it is tapped, when an effect destroys
// it (it fires instead of vanishing) and in the end-of-level cascade; a tapped bonus touching another
// fires with it as a pair. Every kind shares the firing's common part (the partner of a tap), the pair
// dispatch and the look restored each time it is taken from the pool.
#include "engine/Math.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessary::Scripts::Items {

enum class BonusItemTypes : int { Rocket = 0, Bomb = 1, Pinwheel = 2, None = 3 };

// "Rocket", "Bomb", "Pinwheel", "None".
const char* BonusItemTypeName(BonusItemTypes type);

class BonusItem : public Item {
public:
    BonusItemTypes type = BonusItemTypes::None;
    // The local position and scale of each direct child, in child order, recorded when created.
    std::vector<engine::Vector3> childTransformsPositions;
    std::vector<engine::Vector3> childTransformsScale;
    // This firing was handed to a pair.
    bool doubleBonus = false;
    // Where a bomb pair was formed.
    engine::Vector2Int initialCombinedPos;
    // This bonus has fired or is firing; a second activation is ignored.
    bool activated = false;

    void Awake() override;
    // Clears the firing flags and puts every child back where it was recorded, then the item's own step.
    void OnEnable() override;
    // An unfired bonus fires (not by touch); when its firing is over, the cells it still holds are
    // cleared and, if it is still on the board, its removal is finished. A fired one is left alone.
    void DestroyItemStart(bool noScore = false, float delay = 0, bool noEffect = false, std::string effectName = {},
                          bool destroyAround = false) override;

    // Fires the bonus (byTouch: the player tapped it); callback runs once when the firing is over. A
    // bonus of no kind of its own fires only the common part and reports at once.
    virtual void ActivateBonus(bool byTouch, std::function<void()> callback);
    // A pinwheel beside a tapped rocket or bomb takes the lead of the pair, with that bonus second.
    virtual void ActivatePinwheelAsSecondBonus(BonusItem* secondBonus, bool byTouch, std::function<void()> callback);
    // The pair's opening, time in seconds; the kinds play their own.
    virtual void DoubleBonusStartAnimation(BonusItem* secondBonus, std::function<void()> callback, float time);
    // The rocket's sweep from that cell.
    virtual void AnimateBonus(engine::Vector2Int vector2Int, std::function<void()> callback);

    // The pair rules, this bonus first (the tapped one).
    void CheckDoubleBonus(BonusItem* secondBonus, std::function<void()> callback);
    // The pair's board operation: two rockets, a rocket with a bomb, two bombs (radius 3 around
    // initialCombinedPos), or a pinwheel with anything; then callback.
    void ActivateDoubleBonus(Item* secondBonus, std::function<void()> callback);
    void PlayActivationSound();
    // The filter of a pair's area: an item present, explodable and neither of the two.
    static std::function<bool(const Item*)> NotAnyIsBonus(const Item* first, const Item* second);

    // How many times it has been taken from the pool (a late report of an earlier firing is told apart).
    unsigned enableCount() const { return _enableCount; }

protected:
    // The common part of every firing: marks it activated; with a tap and a bonus among the four cross
    // neighbours (or with partner given), one more move window, the pair is formed with a random one of
    // them and the firing handed over (doubleBonus). Whether it was handed to a pair.
    bool FireCommon(bool byTouch, const std::function<void()>& callback, BonusItem* partner = nullptr);
    // The callback runs when the routine reports; it may be empty.
    static void Report(const std::function<void()>& callback) {
        if (callback) callback();
    }

private:
    unsigned _enableCount = 0;
};

} // namespace Tessary::Scripts::Items

RT_TYPE_NAME(Tessary::Scripts::Items::BonusItem, "Tessary.Scripts.Items.BonusItem")
