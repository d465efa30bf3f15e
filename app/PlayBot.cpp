#include "app/PlayBot.h"

#include "app/templates/PopupTemplates.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace app {

namespace {
using Tessary::Scripts::Items::BonusItem;
using Tessary::Scripts::Items::Item;

// Frames to wait for a tap's move to begin before the tap counts as refused and another is made.
constexpr int kRefusedAfterFrames = 30;

bool OnBoard(const Item* item) { return item && item->gameObject()->activeInHierarchy(); }

std::string CellText(engine::Vector2Int cell) {
    return "(" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ")";
}

// A bonus the player could tap now.
bool Standing(const BonusItem* bonus) {
    return OnBoard(bonus) && !bonus->activated && bonus->touchable && !bonus->falling;
}
} // namespace

bool PlayBot::AnswerOutOfMoves() {
    auto* popups = Tessary::Scripts::GameGUI::PopupManager::Instance();
    auto* offer = popups ? popups->outOfMoves.Get() : nullptr;
    if (!offer || !offer->IsActive()) {
        _answeredOffer = nullptr;
        return false;
    }
    if (_answeredOffer == offer) return true;
    const bool first = continues == 0;
    engine::Transform* found = offer->transform()->Find(first ? templates::kContinueButton : templates::kCancelButton);
    auto* button = found ? found->GetComponent<engine::Button>() : nullptr;
    if (!button) return true;
    _answeredOffer = offer;
    ++(first ? continues : cancels);
    Say(first ? "out of moves: pressed Continue (through the advert gate)" : "out of moves: pressed Cancel");
    button->Click();
    return true;
}

void PlayBot::WatchBonuses() {
    auto* field = Tessary::Scripts::LevelHandle::Field::Instance();
    for (auto& watched : _watched) {
        BonusItem* bonus = watched.bonus.Get();
        const bool gone = !OnBoard(bonus) || bonus->enableCount() != watched.use;
        if (!watched.fired && (gone || bonus->activated)) {
            watched.fired = true;
            ++bonusesFired;
            Say("bonus fired: " + watched.kind + " at " + CellText(watched.cell));
        }
        if (!gone) watched.cell = bonus->pos;
    }
    std::erase_if(_watched, [](const Watched& w) {
        return w.fired && (!OnBoard(w.bonus.Get()) || w.bonus->enableCount() != w.use);
    });
    if (!field) return;
    for (const auto& entry : field->items) {
        Item* item = entry.Get();
        BonusItem* bonus = item ? item->bonus : nullptr;
        if (!OnBoard(bonus)) continue;
        const bool known = std::any_of(_watched.begin(), _watched.end(), [bonus](const Watched& w) {
            return w.bonus.Get() == bonus && w.use == bonus->enableCount();
        });
        if (known) continue;
        _watched.push_back({engine::Ref<BonusItem>(bonus), bonus->enableCount(),
                            Tessary::Scripts::Items::BonusItemTypeName(bonus->type), bonus->pos, false});
        ++bonusesFormed;
        Say("bonus formed: " + _watched.back().kind + " at " + CellText(bonus->pos));
        if (bonus->activated) {
            _watched.back().fired = true;
            ++bonusesFired;
            Say("bonus fired: " + _watched.back().kind + " at " + CellText(bonus->pos));
        }
    }
}

void PlayBot::Update() {
    using Tessary::Scripts::GameState;
    if (AnswerOutOfMoves()) return;
    auto* levelManager = Tessary::Scripts::LevelManager::Instance();
    auto* field = Tessary::Scripts::LevelHandle::Field::Instance();
    if (!levelManager || !field || !levelManager->levelLoaded) return;
    WatchBonuses();
    // Counted whatever the state: the last move may end the level.
    if (_tappedAtMove >= 0 && _onGroup && levelManager->moveCounter > _tappedAtMove) {
        _onGroup = false;
        ++movesMade;
    }
    if (levelManager->GameState() != GameState::Playing || engine::Input::HasQueuedInput()) return;
    if (_tappedAtMove >= 0) {
        const bool accepted = levelManager->moveCounter > _tappedAtMove;
        if (accepted && levelManager->moveAfterCounter <= _finishedAtTap) return; // still running
        if (!accepted && ++_waitFrames < kRefusedAfterFrames) return;
        _tappedAtMove = -1;
    }
    if (levelManager->MovesLeft() <= 0 || !field->ItemsDoneFalling()) return;

    auto tap = [&](Item* item) {
        engine::Input::QueueWorldTap(item->transform()->position());
        _onGroup = !item->bonus;
        _tappedAtMove = levelManager->moveCounter;
        _finishedAtTap = levelManager->moveAfterCounter;
        _waitFrames = 0;
        ++taps;
    };
    // A standing bonus, one with a bonus beside it first.
    BonusItem* lone = nullptr;
    for (const auto& entry : field->items) {
        BonusItem* bonus = entry ? entry->bonus : nullptr;
        if (!Standing(bonus)) continue;
        for (Item* neighbour : field->GetItemsCross(bonus))
            if (OnBoard(neighbour) && neighbour->bonus && !neighbour->bonus->activated) {
                ++bonusTaps;
                tap(bonus);
                return;
            }
        if (!lone) lone = bonus;
    }
    if (lone) {
        ++bonusTaps;
        tap(lone);
        return;
    }

    if (levelManager->matches.empty()) return;
    const auto largest = std::max_element(levelManager->matches.begin(), levelManager->matches.end(),
                                          [](const auto* a, const auto* b) { return a->items.size() < b->items.size(); });
    for (const auto& entry : (*largest)->items) {
        Item* item = entry.Get();
        if (!item || !item->touchable || !item->gameObject()->activeInHierarchy()) continue;
        tap(item);
        return;
    }
}

} // namespace app
