/*
 * Drives a board item from pool to pool: switching on, tap, group search, fall, hit and return. An
 * item's place is held twice, as pos and index here and as cells in the Field, and CheckBelow
 * changes both together. CheckBelow picks the landing cell, MoveTo starts or redirects
 * FallRoutine, and StopFall ends the run. DestroyItemStart guards and spreads a hit, then
 * DestroyItemFinish frees the cells, plays the effects, scores and reports, and PutBackIntoPool
 * parks the object. The level and field singletons are checked for null before use.
 */
#include "game/Scripts/Gameplay/Items/Item.h"

#include "engine/Animator.h"
#include "engine/Console.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/ColorComponent.h"
#include "game/Scripts/Gameplay/Items/ExplosionColors.h"
#include "game/Scripts/Gameplay/Items/Icon.h"
#include "game/Scripts/Gameplay/Items/LayeredBlock.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Gameplay/Pool/ObjectPooler.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "game/Scripts/Utils/CanvasExtensions.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tessary::Scripts::Items {

namespace {
using LevelHandle::Field;

const engine::Vector3 kParked{-2000, 0, 0};

} // namespace

// --- creation and switching on ---------------------------------------------------------------------------

void Item::Awake() {
    colorComponent = GetComponentsInChildren<ColorComponent>(true);
    _searchColor = colorComponent.empty() ? nullptr : colorComponent.front();
    sr = GetComponentsInChildren<engine::SpriteRenderer>(true);
    sortingGroup = GetComponent<engine::SortingGroup>();
    bonus = GetComponent<BonusItem>();
    animator = GetComponentInChildren<engine::Animator>(true);
    layeredBlock = GetComponentInChildren<LayeredBlock>(true);
}

// A pooled object comes back with the state of its last use, so the fall state is cleared here; a
// leftover falling, for instance, would make ActivateItem ignore taps.
void Item::OnEnable() {
    fallAnimated = false;
    touchable = true;
    startTimeGlobal = 0;
    targetPosition = {-100, -100};
    falling = false;
    _inFallStep = false;
    _retarget = false;
    if (animator) animator->Rebind();
}

// --- colour ----------------------------------------------------------------------------------------------

void Item::SetColor(int color) {
    for (ColorComponent* component : colorComponent) component->SetColor(color);
}

void Item::Rotate(engine::Quaternion rotation) { transform()->SetRotation(rotation); }

// --- the tap --------------------------------------------------------------------------------------------

void Item::OnMouseDown() {
    engine::Console::Log("Item: OnMouseDown");
    ActivateItem();
}

void Item::ActivateItem() {
    auto* levelManager = LevelManager::Instance();
    if (!levelManager || falling) return;
    auto* gameManager = GameManager::Instance();
    const bool boosterArmed = gameManager && !gameManager->boostTypesGame.empty();
    // An armed booster may be used on an item that is not touchable, but the check above still
    // refuses one that is falling.
    if (!touchable && !boosterArmed) return;
    const Scripts::GameState state = levelManager->GameState();
    if (state != Scripts::GameState::Playing && state != Scripts::GameState::Tutorial) return;
    if (Utils::CanvasExtensions::IsPointerOverUIObject()) return;
    engine::Ref<Item> self(this);
    OnPress.Raise();
    // A press listener may have taken the item or the level away.
    levelManager = LevelManager::Instance();
    if (self && levelManager) levelManager->ActivateItem(this);
}

// --- group search ----------------------------------------------------------------------------------------

int Item::CheckMatches() {
    if (auto* field = Field::Instance()) return field->SearchFrom(this);
    // Without a board the group is the item alone.
    auto* levelManager = LevelManager::Instance();
    if (levelManager) levelManager->matchedSquares.assign(1, this);
    localMatches = 1;
    bonusNum = BonusFor(levelManager ? levelManager->bonusMatch.Get() : nullptr, localMatches);
    latestMoveCounterMatch = levelManager ? levelManager->moveAfterCounter : 0;
    RaiseMatch(bonusNum);
    return localMatches;
}

// Uses _hint unchecked, so it may be called only while an Icon is registered there:
// Icon::Subscribe sets it and Icon::OnDisable clears it.
void Item::HintMatch(int bonus) { _hint->OnMatch(bonus); }

int Item::GetBonusNum() const {
    auto* levelManager = LevelManager::Instance();
    return BonusFor(levelManager ? levelManager->bonusMatch.Get() : nullptr, localMatches);
}

int Item::BonusFor(const Settings::BonusMatchesSettings* table, int matches) {
    // A missing table was reported when it failed to load.
    if (!table) return 0;
    // Both bounds are inclusive and the first fitting row wins: with a row of 5 to 8 giving bonus
    // 1, groups of 5 and 8 both give 1. A result of 0 also stands for no table or no fitting row.
    for (const auto& row : table->BonusMatches)
        if (row.minMatches <= matches && matches <= row.maxMatches) return row.bonusNum;
    engine::Console::LogError("Item: no row of the bonus table covers a group of " + std::to_string(matches) +
                              "; no bonus.");
    return 0;
}

// --- drawing order ---------------------------------------------------------------------------------------

std::string Item::CurrentSortingLayerName() const {
    if (sortingGroup) return sortingGroup->sortingLayerName();
    return sr.empty() ? std::string("Default") : sr.front()->sortingLayerName();
}

void Item::SetLayer(int layer, const std::string& layerName) {
    if (sortingGroup) {
        sortingGroup->SetSortingOrder(layerMultiplicator + layer);
        sortingGroup->SetSortingLayerName(layerName);
    } else {
        for (engine::SpriteRenderer* renderer : sr) {
            renderer->SetSortingOrder(layerMultiplicator + layer);
            renderer->SetSortingLayerName(layerName);
        }
    }
    // Icon takes this number as its sorting order, so SetLayer(7) puts the hint at 8, one above
    // the layer passed in.
    OnSetLayer.Raise(layer + 1);
}

// Only the layer's name is saved; RestoreLayer works the order out again from the current row, so
// an item that moved in between still gets the right one.
void Item::BackupLayer() { sortingLayerName = CurrentSortingLayerName(); }

// Rows count downwards, so row 0 gets order 20 and row 3 gets 17: an upper item draws over the one
// below it. MoveTo uses the same formula.
void Item::RestoreLayer() { SetLayer(20 - pos.y, sortingLayerName); }

// --- overlays --------------------------------------------------------------------------------------------

OverlapItem* Item::overlapItem() const {
    // The overlay is found by index and not stored in the item, so after a move index must be
    // updated together with pos or the lookup answers for the old cell.
    auto* field = Field::Instance();
    if (!field || index < 0 || static_cast<size_t>(index) >= field->overlapItems.size()) return nullptr;
    return field->overlapItems[static_cast<size_t>(index)].Get();
}

bool Item::IsOverlapFixed() const {
    OverlapItem* overlay = overlapItem();
    // The test against this keeps an item that is itself the overlay of its cell from being held
    // in place by itself.
    return overlay && overlay != this && overlay->fixedItem && overlay->gameObject()->activeInHierarchy();
}

// --- falling ---------------------------------------------------------------------------------------------

bool Item::CheckBelow(int itemX, int itemY) {
    auto* field = Field::Instance();
    if (!field || IsOverlapFixed()) return false;
    const int width = size.x;
    std::optional<engine::Vector2Int> destination;
    // The row variable is where the item's bottom edge would rest, so the walk starts just under
    // the item and the last row with all columns free wins. A 2x2 item at y 1 starts at row 3; if
    // rows 3 and 4 are free and row 5 is taken, its new y is 4 - 2 + 1 = 3.
    for (int row = itemY + size.y; row < field->size.y; ++row) {
        int free = 0;
        bool stop = false;
        for (int col = itemX; col < itemX + width && col < field->size.x; ++col) {
            Square* square = field->GetSquare(col, row, false);
            Item* occupant = field->GetItem(col, row);
            if (occupant) stop = true;
            else if (square && square->CanMoveIn()) ++free;
            // A fixed overlay ends the walk but does not lower free, so if its square can be moved
            // into, this row may still be the destination, though nothing below it.
            if (OverlapItem* overlay = field->GetOverlapItem(col, row);
                overlay && overlay->fixedItem && overlay->gameObject()->activeInHierarchy())
                stop = true;
        }
        if (free == width) destination = engine::Vector2Int(itemX, row - size.y + 1);
        // Holes (squares that are not playable) are passed over; a row where only some columns are
        // free ends the way down.
        if (stop || (free > 0 && free < width)) break;
    }
    if (!destination || (destination->x == pos.x && destination->y == pos.y)) return false;

    // The old cells are cleared before the new ones are filled. A tall item that moves down one
    // row overlaps its old place, and the reverse order would wipe it from the shared cells.
    field->FillItemsArray(nullptr, pos.x, pos.y, size, false);
    pos = *destination;
    index = pos.x + field->size.x * pos.y;
    field->FillItemsArray(this, pos.x, pos.y, size, false);
    MoveTo();
    return true;
}

void Item::MoveTo() {
    auto* field = Field::Instance();
    if (!field) return;
    SetLayer(20 - pos.y, CurrentSortingLayerName());
    if (animator) animator->SetTrigger("fall");
    const engine::Vector3 target = field->GetItemWorldPosition(this);
    const engine::Vector2 target2(target.x, target.y);
    // FallRoutine reads _retarget as soon as CheckBelow returns. Starting a second coroutine here
    // would leave two of them moving the same transform.
    if (_inFallStep) {
        // Called from the fall itself (it looked below again): it goes on from where it is.
        targetPosition = target2;
        _retarget = true;
        return;
    }
    if (moveToCor && moveToCor.IsRunning()) {
        // Here targetPosition still holds the running fall's goal. The same goal leaves that run
        // alone; another one replaces it, and the new run starts from wherever the item is.
        engine::Vector2 d = target2 - targetPosition;
        if (d.x * d.x + d.y * d.y <= 0.00001f * 0.00001f) return; // already on its way there
        StopCoroutine(moveToCor);
    }
    targetPosition = target2;
    falling = true;
    moveToCor = StartCoroutine(FallRoutine(target));
}

engine::Routine Item::FallRoutine(engine::Vector3 target) {
    engine::Vector3 start = transform()->position();
    double startTime = engine::Time::timeAsDouble();
    // Set only when zero, so a run that MoveTo restarts in mid-fall keeps its time on the speed
    // curve; StopFall puts it back to zero for the next fall.
    if (startTimeGlobal == 0) startTimeGlobal = engine::Time::time();
    falling = true;
    while (true) {
        // The fall is held while the state is Win. The instance is fetched again after each wait,
        // since the level may have gone meanwhile.
        auto* levelManager = LevelManager::Instance();
        while (levelManager && levelManager->GameState() == Scripts::GameState::Win) {
            co_yield nullptr;
            levelManager = LevelManager::Instance();
        }
        const double now = engine::Time::timeAsDouble();
        const float distance = (target - start).magnitude();
        float p = 1;
        if (distance > 0) {
            // Without game settings there is no fall speed: the item lands at once.
            const Settings::KVGameSettings* settings = levelManager ? levelManager->gameSettings.Get() : nullptr;
            if (settings) {
                // The curve is read at the time since the whole fall began, while p measures only
                // the current stretch: 0.25 seconds at speed 4 over a distance of 2 gives p = 0.5.
                // It can exceed 1, so only the position uses the clamped value.
                const float speed = settings->fallingCurve.Evaluate(static_cast<float>(now - startTimeGlobal));
                p = static_cast<float>(now - startTime) * speed / distance;
            }
        }
        transform()->SetPosition(start + (target - start) * std::clamp(p, 0.0f, 1.0f));

        // While this is set, a CheckBelow that finds a lower cell makes MoveTo only record the new
        // target and leave this coroutine running.
        _inFallStep = true;
        // Looking below already between 0.5 and 0.7 lets the item pass into a cell that has
        // emptied without stopping first; the look at 1 is the last before it lands.
        if (p > 0.5f && p < 0.7f && !IsOverlapFixed()) CheckBelow(pos.x, pos.y);
        else if (p >= 1 && !IsOverlapFixed()) CheckBelow(pos.x, pos.y);
        _inFallStep = false;
        if (_retarget) {
            // The cells below emptied: on to the new cell from here, the run's speed carrying on.
            _retarget = false;
            start = transform()->position();
            startTime = now;
            target = Field::Instance() ? Field::Instance()->GetItemWorldPosition(this) : target;
            co_yield nullptr;
            continue;
        }
        if (p >= 1) break;
        co_yield nullptr;
    }
    StopFall();
}

void Item::StopFall() {
    if (destroyOnBottomRow) {
        auto* field = Field::Instance();
        // This is the item's bottom right cell: a 2x2 item at (3, 7) is tested at (4, 8).
        Square* square = field ? field->GetSquare(pos.x + size.x - 1, pos.y + size.y - 1, false) : nullptr;
        if (square && square->bottom) {
            DestroyItemStart();
            // Handed to the level's move as if tapped.
            if (auto* levelManager = LevelManager::Instance()) levelManager->ActivateItem(this);
        }
    }
    // On landing, the overlay of the new cell decides whether the item can be tapped; without one,
    // touchable stays as it was.
    if (OverlapItem* overlay = overlapItem(); overlay && overlay != this) touchable = overlay->canBeTouch;
    startTimeGlobal = 0;
    falling = false;
    if (animator) animator->SetTrigger("bounce");
}

// --- destruction -----------------------------------------------------------------------------------------

void Item::DestroyItemStart(bool noScore, float delay, bool noEffect, std::string effectName, bool destroyAround) {
    auto* levelManager = LevelManager::Instance();
    const int moveCounter = levelManager ? levelManager->moveCounter : 0;
    // Once per move.
    if (latestMoveCounter > 0 && latestMoveCounter >= moveCounter) return;
    // Stamped before the event and the neighbours are reached, so a call that comes back during
    // the same move ends at the check above. An item hit in move 3 can be hit again in move 4;
    // while the counter is 0 the check lets calls through.
    latestMoveCounter = moveCounter;
    // A bonus that has not fired fires instead of being removed.
    if (bonus && !bonus->activated) return;
    // The layer is taken off first because DestroyItemFinish asks AnyLayersExist to decide whether
    // the item stays on the board.
    if (layeredBlock) layeredBlock->ChangeLayer(-1);
    OnDestroyEvent.Raise();
    DestroyObstacles(destroyAround);
    DestroyItemFinish(delay, noEffect, std::move(effectName), noScore);
}

void Item::RemoveFromBoard() {
    auto* field = Field::Instance();
    if (!field) return;
    // Only the cells this item still holds: another item may have taken them meanwhile.
    for (int dx = 0; dx < size.x; ++dx)
        for (int dy = 0; dy < size.y; ++dy) {
            int x = pos.x + dx, y = pos.y + dy;
            // The ownership test also makes repeated calls harmless: DestroyItemFinish and
            // PutBackIntoPool may both get here for the same item.
            if (field->GetItem(x, y) == this) field->items[static_cast<size_t>(x + field->size.x * y)].Reset();
        }
}

void Item::DestroyItemFinish(float delay, bool noEffect, std::string effectName, bool noScore) {
    auto* field = Field::Instance();
    auto* levelManager = LevelManager::Instance();

    if (OverlapItem* overlay = overlapItem(); overlay && overlay != this && overlay->gameObject()->activeInHierarchy()) {
        // The overlay takes the hit before the item does; one named "GlassSquare" takes it only
        // from a simple item or a bonus.
        if (overlay->name() != "GlassSquare" || simpleItem || bonus) overlay->DestroyObstacle(this);
        if (!noEffect) {
            // Looked up again because the hit may have removed the overlay. The item goes on only
            // if the overlay goes with its item and is either gone or explodable; with noEffect
            // this test is skipped and the item goes on anyway.
            OverlapItem* standing = overlapItem();
            const bool stands = standing && standing->gameObject()->activeInHierarchy();
            if (!overlay->destroyWithItem || (stands && !standing->explodable)) return; // the item stays
        }
    }

    // A block with layers left still plays its sound and effect, scores and raises OnItemDestroy,
    // but it keeps its cells and is not returned to the pool.
    const bool layersLeft = layeredBlock && layeredBlock->AnyLayersExist();
    if (field && !layersLeft && field->GetItem(pos) == this) RemoveFromBoard();
    if (auto* sounds = Sound::SoundBase::Instance()) sounds->PlayLimitSound(explosionSound.Get());

    if (!noEffect && itemsParticles) {
        const std::string name = effectName.empty() ? Pool::ObjectPooler::TemplateName(itemsParticles) : effectName;
        auto* pool = Pool::ObjectPooler::Instance();
        engine::GameObject* effect = pool ? pool->GetPooledObject(name, this, true, false) : nullptr;
        // The pool may be absent or have nothing to give; a fresh copy is made then.
        if (!effect) effect = engine::Object::Instantiate(itemsParticles);
        if (effect) {
            if (auto* tint = effect->GetComponent<ExplosionColors>()) tint->SetColor(Color());
            effect->transform()->SetPosition(transform()->position());
        }
    }

    if (!noScore && levelManager && levelManager->score) levelManager->score->IncrementValue(score);

    engine::Sprite* mainSprite = sr.empty() ? nullptr : sr.front()->sprite();
    if (!layersLeft) {
        if (mainSprite) {
            // Reported before PutBackIntoPool, which moves the item to kParked; afterwards the
            // position would no longer be the one on the board.
            if (levelManager) levelManager->DestroySpriteEvent(mainSprite, transform()->position(), this);
        } else {
            engine::Console::Log("Item: sprite is null");
        }
    }
    OnItemDestroy.Raise(mainSprite);
    if (layersLeft) return;
    PutBackIntoPool(delay);
}

void Item::PutBackIntoPool(float delay) {
    if (simpleItem && transform()->childCount() > 0) transform()->GetChild(0)->SetLocalPosition(engine::Vector3::zero());
    SetLayer(1, "Default");
    transform()->SetPosition(kParked);
    // With a delay the object stays active at the parked position, since ReturnAfter runs on it,
    // and it is switched off when the wait ends.
    if (delay <= 0) {
        RemoveFromBoard();
        gameObject()->SetActive(false);
        return;
    }
    StartCoroutine(ReturnAfter(delay));
}

engine::Routine Item::ReturnAfter(float delay) {
    co_yield engine::WaitForSeconds(delay);
    RemoveFromBoard();
    gameObject()->SetActive(false);
}

void Item::DestroyObstacle(Item* itemDestroyed) {
    if (!itemDestroyed) return;
    bool hit = false;
    if (coloredObstacle) {
        const int color = Color();
        // Only colours 0 to 5 can match, so two items that share a special negative colour, such
        // as jelly, do not break each other. A coloured obstacle that does not match is not tried
        // as a non-coloured one.
        hit = color >= 0 && color <= 5 && color == itemDestroyed->Color();
    } else if (nonColoredObstacle) {
        engine::Console::Log("Item: itemDestroyed = " + itemDestroyed->name() + " ; nonColoredObstacle = " +
                             (nonColoredObstacle ? "True" : "False") + " ; itemPos = " + itemDestroyed->pos.ToString());
        hit = true;
    }
    if (!hit) return;
    // Taken first: the destruction set off here may end the hitting item too.
    const engine::Ref<engine::AudioClip> sound = itemDestroyed->explosionSound;
    // With the default arguments destroyAround is false, so Item's own code does not carry the hit
    // on to this obstacle's neighbours.
    DestroyItemStart();
    if (auto* sounds = Sound::SoundBase::Instance()) sounds->PlayLimitSound(sound.Get());
}

void Item::DestroyObstacles(Item* item) {
    auto* field = Field::Instance();
    if (!field) return;
    std::vector<Item*> cross;
    for (Item* neighbour : field->GetItemsCross(this, cross))
        if (neighbour && (neighbour->coloredObstacle || neighbour->nonColoredObstacle)) neighbour->DestroyObstacle(item);
}

// Passing this, an Item pointer, selects the overload that searches the neighbours and not the
// bool one below, which would call back here.
void Item::DestroyObstaclesAround() { DestroyObstacles(this); }

void Item::DestroyObstacles(bool destroyAround) {
    if (destroyAround && destroyObstaclesAround) DestroyObstaclesAround();
}

// --- squeeze ---------------------------------------------------------------------------------------------

void Item::SqueezeAnimation(std::function<void()> squeeze, std::function<void()> unsqueeze, float duration) {
    // UnSqueezeAnimation returns to this scale, so it must be taken before the tween starts, while
    // the item has its normal size.
    saveScale = transform()->localScale();
    engine::Ref<Item> self(this);
    engine::Tweens::Scale(transform(), engine::Vector3::zero(), duration)
        .OnComplete([self, squeeze = std::move(squeeze), unsqueeze = std::move(unsqueeze), duration]() mutable {
            // Runs at scale zero, when a change of look cannot be seen. The whole animation takes
            // twice the duration, 0.4 seconds for 0.2, and the way back is skipped if the item has
            // gone.
            if (squeeze) squeeze();
            if (self) self->UnSqueezeAnimation(std::move(unsqueeze), duration);
        });
}

void Item::UnSqueezeAnimation(std::function<void()> callback, float duration) {
    // Relies on saveScale, so SqueezeAnimation must have run before.
    engine::Tweens::Scale(transform(), saveScale, duration).OnComplete([callback = std::move(callback)] {
        if (callback) callback();
    });
}

} // namespace Tessary::Scripts::Items
