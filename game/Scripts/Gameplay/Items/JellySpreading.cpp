/*
 * Spreads jelly by one cell after a move, unless a jelly was destroyed during it. Each enabled
 * jelly listens to the level's start and after-move events, and two static flags carry the state
 * between them. A move's start clears the flags, a jelly's destruction raises one, and the
 * after-move handler reads both. The first jelly to get that event acts for the whole board, so
 * the one that grows may be another.
 */
#include "game/Scripts/Gameplay/Items/JellySpreading.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tweening/Tweens.h"
#include "game/Scripts/Gameplay/Items/ItemTypeChanger.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace Tessary::Scripts::Items {

void JellySpreading::OnEnable() {
    Item::OnEnable();
    *LevelManager::OnStartMove += rt::Delegate<>::Member<&JellySpreading::OnStartMove>(this);
    *LevelManager::OnAfterMove += rt::Delegate<>::Member<&JellySpreading::OnAfterMove>(this);
}

void JellySpreading::OnDisable() {
    *LevelManager::OnStartMove -= rt::Delegate<>::Member<&JellySpreading::OnStartMove>(this);
    *LevelManager::OnAfterMove -= rt::Delegate<>::Member<&JellySpreading::OnAfterMove>(this);
    Item::OnDisable();
}

void JellySpreading::DestroyItemStart(bool noScore, float delay, bool noEffect, std::string effectName,
                                      bool destroyAround) {
    *jellyDestroyed = true;
    // The flag is set before the base call, so a delayed destruction also stops the spread.
    Item::DestroyItemStart(noScore, delay, noEffect, std::move(effectName), destroyAround);
}

void JellySpreading::DestroyObstacle(Item* itemDestroyed) {
    Item::DestroyObstacle(itemDestroyed);
    // This runs the override above, so a hit from a neighbour raises the flag too.
    DestroyItemStart();
}

void JellySpreading::OnStartMove() {
    // A tap while another move is in flight (most often a tap that makes no move) must not forget a jelly
    // that move destroyed: the flags stay, so the move in flight still spreads none.
    if (auto* levelManager = LevelManager::Instance(); levelManager && levelManager->movesInFlight > 1) return;
    *jellyDestroyed = false;
    *jellySpreaded = false;
}

void JellySpreading::OnAfterMove() {
    if (*jellyDestroyed || *jellySpreaded) return;
    *jellySpreaded = true;
    // The flag stays up even if no jelly finds room, so later jellies don't repeat the search.
    auto* field = LevelHandle::Field::Instance();
    if (!field) return;
    std::vector<JellySpreading*> jellies;
    // A jelly found under several entries is kept once, so it gets no extra chance in the shuffle.
    for (const auto& entry : field->items)
        if (auto* jelly = dynamic_cast<JellySpreading*>(entry.Get());
            jelly && std::find(jellies.begin(), jellies.end(), jelly) == jellies.end())
            jellies.push_back(jelly);
    // Shuffles from the back: with three jellies, i is 3 and then 2, filling slots 2 and 1 at
    // random.
    for (size_t i = jellies.size(); i > 1; --i)
        std::swap(jellies[i - 1],
                  jellies[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(i)))]);

    for (JellySpreading* jelly : jellies) {
        // Copied: making an item may ask the board for cross cells again.
        const auto cells = field->GetCrossVectors(jelly->pos);
        for (const engine::Vector2Int cell : cells) {
            if (!field->IsInsideField(cell)) continue;
            Item* grown = nullptr;
            if (Item* occupant = field->GetItem(cell)) {
                if (!occupant->simpleItem) continue;
                auto* changer = occupant->GetComponent<ItemTypeChanger>();
                if (!changer) continue;
                engine::Console::Log("JellySpreading: cross item name = " + occupant->name());
                grown = changer->SetJellyItem(false);
            } else {
                OverlapItem* overlay = field->GetOverlapItem(cell.x, cell.y);
                if (overlay && overlay->gameObject()->activeInHierarchy()) continue;
                // Cells are numbered row by row: on a board 3 wide, cell (2, 1) is 2 + 3 * 1 = 5.
                grown = field->CreateItem(kTemplateName, cell.x + field->size.x * cell.y, cell);
                if (grown) engine::Console::Log("JellySpreading: creating jelly in empty space");
            }
            // A failed conversion or creation moves on to the next cell.
            if (!grown) continue;
            engine::Transform* look = grown->transform();
            look->SetLocalScale(engine::Vector3::zero());
            engine::Tweens::Scale(look, engine::Vector3::one(), kGrowSeconds);
            if (auto* levelManager = LevelManager::Instance()) levelManager->UpdateTargets();
            return;
        }
    }
}

} // namespace Tessary::Scripts::Items
