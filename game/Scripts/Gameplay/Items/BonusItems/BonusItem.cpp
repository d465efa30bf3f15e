/*
 * Takes a bonus from being set off to its report. FireCommon marks it fired and either returns
 * false, leaving the clearing to the kind, or sends a tapped pair through CheckDoubleBonus, where
 * the two types decide the leader and the opening. From there the callback travels with the pair
 * into the board operation, so whoever holds it last has to run it. A count raised in OnEnable
 * lets a delayed callback notice that its bonus has been reused since.
 */
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Sound/SoundBase.h"

namespace Tessary::Scripts::Items {

namespace {
// A pooled item keeps a valid pointer while it is inactive, so a null test alone would accept one
// that has left the board.
bool Present(const Item* item) { return item && item->gameObject()->activeInHierarchy(); }
} // namespace

const char* BonusItemTypeName(BonusItemTypes type) {
    switch (type) {
    case BonusItemTypes::Rocket: return "Rocket";
    case BonusItemTypes::Bomb: return "Bomb";
    case BonusItemTypes::Pinwheel: return "Pinwheel";
    case BonusItemTypes::None: break;
    }
    return "None";
}

void BonusItem::Awake() {
    Item::Awake();
    engine::Transform* own = transform();
    // Emptied first, so a repeated call records the children afresh instead of appending to the
    // old list.
    childTransformsPositions.clear();
    childTransformsScale.clear();
    for (int i = 0; i < own->childCount(); ++i) {
        childTransformsPositions.push_back(own->GetChild(i)->localPosition());
        childTransformsScale.push_back(own->GetChild(i)->localScale());
    }
}

void BonusItem::OnEnable() {
    ++_enableCount;
    doubleBonus = false;
    activated = false;
    engine::Transform* own = transform();
    // Stops at the shorter of the two counts: with two children recorded and three now, the third
    // keeps its present place.
    for (int i = 0; i < own->childCount() && i < static_cast<int>(childTransformsPositions.size()); ++i) {
        own->GetChild(i)->SetLocalPosition(childTransformsPositions[static_cast<size_t>(i)]);
        own->GetChild(i)->SetLocalScale(childTransformsScale[static_cast<size_t>(i)]);
    }
    Item::OnEnable();
}

void BonusItem::DestroyItemStart(bool, float, bool, std::string, bool) {
    // Ends mutual destruction: if this bonus sets off a second whose clearing reaches back here,
    // the flag is already set and nothing fires again.
    if (activated) return;
    engine::Ref<BonusItem> self(this);
    // The count of this use, for example 4; after a return to the pool and a new OnEnable it is 5,
    // and the callback below does nothing.
    const unsigned firing = _enableCount;
    ActivateBonus(false, [self, firing] {
        // Only this firing's bonus: once it has gone back to the pool and come out again, the cells and
        // the object belong to another use.
        BonusItem* bonus = self.Get();
        if (!bonus || bonus->_enableCount != firing) return;
        if (auto* field = LevelHandle::Field::Instance())
            for (int dx = 0; dx < bonus->size.x; ++dx)
                for (int dy = 0; dy < bonus->size.y; ++dy) {
                    const int x = bonus->pos.x + dx, y = bonus->pos.y + dy;
                    // Cells are compared before they are emptied, as another item may have moved
                    // in. A bonus of size 2 × 1 at (2, 3) checks (2, 3) and (3, 3).
                    if (field->GetItem(x, y) == bonus) field->FillItemsArray(nullptr, x, y, {1, 1}, false);
                }
        // The firing may itself have taken the bonus off the board; finishing it again is avoided.
        if (Present(bonus)) bonus->DestroyItemFinish();
    });
}

bool BonusItem::FireCommon(bool byTouch, const std::function<void()>& callback, BonusItem* partner) {
    // Set before the partner search and before any clearing, so effects that reach this bonus
    // during its own firing find it already fired.
    activated = true;
    BonusItem* second = partner;
    if (!second && byTouch)
        if (auto* field = LevelHandle::Field::Instance()) {
            std::vector<BonusItem*> near;
            for (Item* neighbour : field->GetItemsCross(this))
                if (Present(neighbour) && neighbour->bonus) near.push_back(neighbour->bonus);
            // One neighbour is drawn from those found; with two candidates the index is 0 or 1.
            if (!near.empty()) second = near[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(near.size())))];
        }
    // Both conditions are needed: a partner passed without a tap forms no pair, and the bonus
    // fires alone.
    if (second && byTouch) {
        if (auto* levelManager = LevelManager::Instance()) ++levelManager->moveCounter;
        engine::Console::Log("BonusItem: secondBonus = " + second->name() + "; firstBonus = " + name());
        CheckDoubleBonus(second, callback);
        doubleBonus = true;
        return true;
    }
    PlayActivationSound();
    return false;
}

void BonusItem::ActivateBonus(bool byTouch, std::function<void()> callback) {
    if (FireCommon(byTouch, callback)) return;
    Report(callback);
}

void BonusItem::ActivatePinwheelAsSecondBonus(BonusItem* secondBonus, bool byTouch, std::function<void()> callback) {
    // Passing the partner skips the random search and swaps the roles. CheckDoubleBonus then sees
    // a pinwheel first and opens the pair, so the two never hand it back and forth.
    if (FireCommon(byTouch, callback, secondBonus)) return;
    Report(callback);
}

// Does not run the callback, so a kind that can lead a pair has to override this and see that the
// report is made.
void BonusItem::DoubleBonusStartAnimation(BonusItem*, std::function<void()>, float) {}

void BonusItem::AnimateBonus(engine::Vector2Int, std::function<void()>) {}

void BonusItem::CheckDoubleBonus(BonusItem* secondBonus, std::function<void()> callback) {
    if (!secondBonus) return;
    // The comparison leaves out a partner that is its own overlay.
    if (OverlapItem* overlay = secondBonus->overlapItem(); overlay && static_cast<Item*>(overlay) != secondBonus)
        overlay->destroyWithItem = true;
    // Order counts: Pinwheel + Rocket opens at once with the pinwheel leading, while Rocket +
    // Pinwheel goes through line-up swapping first and then arrives here as Pinwheel + Rocket.
    const BonusItemTypes first = type, second = secondBonus->type;
    const bool rocketOrBomb = first == BonusItemTypes::Rocket || first == BonusItemTypes::Bomb;
    if (first == BonusItemTypes::Bomb && second == BonusItemTypes::Bomb) {
        DoubleBonusStartAnimation(secondBonus, std::move(callback), 0.5f);
    } else if (rocketOrBomb && (second == BonusItemTypes::Rocket || second == BonusItemTypes::Bomb)) {
        DoubleBonusStartAnimation(secondBonus, std::move(callback), 0.3f);
    } else if (first == BonusItemTypes::Pinwheel) {
        engine::Console::Log("DoubleBonus: Pinwheel + " + secondBonus->name());
        DoubleBonusStartAnimation(secondBonus, std::move(callback), 0.3f);
    } else if (rocketOrBomb && second == BonusItemTypes::Pinwheel) {
        secondBonus->ActivatePinwheelAsSecondBonus(this, true, std::move(callback));
    } else {
        // Both meet halfway, then the pair's operation.
        const engine::Vector3 middle = (transform()->position() + secondBonus->transform()->position()) * 0.5f;
        engine::Tweens::Move(secondBonus->transform(), middle, 0.5f);
        engine::Ref<BonusItem> self(this);
        engine::Ref<BonusItem> other(secondBonus);
        // Both moves last 0.5 s, so waiting for this one covers both. The references guard against
        // either object being destroyed on the way, and the report is made even if this one is
        // gone.
        engine::Tweens::Move(transform(), middle, 0.5f).OnComplete([self, other, callback = std::move(callback)] {
            if (self) self->ActivateDoubleBonus(other.Get(), callback);
            else Report(callback);
        });
    }
}

void BonusItem::ActivateDoubleBonus(Item* secondBonus, std::function<void()> callback) {
    auto* field = LevelHandle::Field::Instance();
    BonusItem* second = secondBonus ? secondBonus->bonus : nullptr;
    if (!field || !second) {
        Report(callback);
        return;
    }
    const BonusItemTypes a = type, b = second->type;
    // Matches the two types in either order, so Bomb + Rocket and Rocket + Bomb share one branch.
    auto is = [a, b](BonusItemTypes x, BonusItemTypes y) { return (a == x && b == y) || (a == y && b == x); };
    if (is(BonusItemTypes::Rocket, BonusItemTypes::Rocket)) {
        field->DestroyRocketRocket(this, second, std::move(callback));
    } else if (is(BonusItemTypes::Rocket, BonusItemTypes::Bomb)) {
        field->DestroyBombRocket(this, second, std::move(callback));
    } else if (is(BonusItemTypes::Bomb, BonusItemTypes::Bomb)) {
        field->DestroyBombBomb(3, initialCombinedPos, this, second, std::move(callback));
    } else if (a == BonusItemTypes::Pinwheel || b == BonusItemTypes::Pinwheel) {
        // DestroyPinWheel takes the pinwheel as its first argument, so the two are swapped when
        // the pinwheel is the second.
        if (a == BonusItemTypes::Pinwheel) field->DestroyPinWheel(this, second, std::move(callback));
        else field->DestroyPinWheel(second, this, std::move(callback));
    } else {
        Report(callback);
    }
}

void BonusItem::PlayActivationSound() {
    if (!activateSound) return;
    if (auto* sound = Sound::SoundBase::Instance()) sound->PlayOneShotPriority(activateSound.Get());
}

std::function<bool(const Item*)> BonusItem::NotAnyIsBonus(const Item* first, const Item* second) {
    // The two pointers are compared but never read, so null for either is allowed and excludes no
    // further item.
    return [first, second](const Item* item) { return item && item->explodable && item != first && item != second; };
}

} // namespace Tessary::Scripts::Items
