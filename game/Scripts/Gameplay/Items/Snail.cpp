/*
 * Splits a hit into a gate and its effect. DestroyItemStart is the gate, which compares move
 * numbers; DestroyObstacle called with another item goes back through it, and called with the
 * snail itself it takes the hit. Calling DestroyObstacle with the snail directly would therefore
 * skip the check for one hit a move.
 */
#include "game/Scripts/Gameplay/Items/Snail.h"

#include "engine/GameObject.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "game/Scripts/Sound/SoundBase.h"

namespace Tessary::Scripts::Items {

void Snail::Awake() {
    Item::Awake();
    _madeHp = hp;
}

void Snail::OnEnable() {
    Item::OnEnable();
    hp = _madeHp;
}

void Snail::DestroyItemStart(bool noScore, float delay, bool noEffect, std::string effectName,
                             bool destroyAround) {
    if (hp >= 1) {
        auto* levelManager = LevelManager::Instance();
        const int moveCount = levelManager ? levelManager->moveCounter : 0;
        // With a hit recorded at move 3, another at move 3 returns here and one at move 4 passes.
        // A record of 0 blocks nothing.
        if (latestMoveCounter >= 1 && latestMoveCounter >= moveCount) return;
        latestMoveCounter = moveCount;
        DestroyObstacle(this);
        return;
    }
    latestMoveCounter = 0;
    Item::DestroyItemStart(noScore, delay, noEffect, std::move(effectName), destroyAround);
}

void Snail::DestroyObstacle(Item* itemDestroyed) {
    if (!itemDestroyed) return;
    if (itemDestroyed != this) {
        DestroyItemStart();
        return;
    }
    engine::Ref<Snail> self(this);
    --hp;
    if (hp < 1) {
        Item::DestroyObstacle(itemDestroyed);
    } else if (OverlapItem* overlay = overlapItem();
               overlay && static_cast<Item*>(overlay) != this && overlay->gameObject()->activeInHierarchy()) {
        overlay->DestroyItemOnSnail(this);
        // Undoes the decrement above: hp 2 went to 1 and is 2 again. At hp 1 the first branch is
        // taken instead and the overlay is not asked.
        ++hp;
    } else {
        Sound::SoundBase::PlaySource(audioSource.Get());
        if (eyeAnimator) eyeAnimator->SetTrigger("provoke");
    }
    if (self && animator) animator->SetTrigger("scale");
}

} // namespace Tessary::Scripts::Items
