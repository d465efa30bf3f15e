#include "app/PlayBot.h"

#include "game/Templates/PopupTemplates.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/rendering/SpriteRenderer.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/TargetObject.h"
#include "game/Scripts/Gameplay/Boosts/BoostButton.h"
#include "game/Scripts/Gameplay/Items/BonusItems/BonusItem.h"
#include "game/Scripts/Gameplay/Items/BonusItems/Rocket.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/Items/OverlapItem.h"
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

using Tessary::Scripts::LevelHandle::Field;

// What the level's unmet targets collect, as their widgets count it: items (or overlays) showing one of
// their sprites, or, for a target with a template, items named like it whose first child shows one.
class OpenTargets {
public:
    explicit OpenTargets(const Tessary::Scripts::LevelManager& levelManager) {
        for (const auto& entry : levelManager.targetObjects) {
            const auto* widget = entry.Get();
            if (!widget || widget->done || widget->count <= 0) continue;
            const auto& bound = widget->targetBind;
            std::string named;
            if (bound.prefab) {
                const std::string& path = bound.prefab.name();
                named = path.substr(path.find_last_of('/') + 1);
            }
            for (const auto& sprite : bound.sprites)
                if (sprite) _wanted.push_back({sprite.Get(), named});
        }
    }
    bool Empty() const { return _wanted.empty(); }

    // Whether removing or hitting the item counts toward a target.
    bool Counts(const Item* item) const {
        if (!item || !item->gameObject()->activeInHierarchy()) return false;
        const engine::Sprite* firstChild = nullptr;
        if (item->transform()->childCount() > 0)
            if (auto* renderer = item->transform()->GetChild(0)->GetComponent<engine::SpriteRenderer>())
                firstChild = renderer->sprite();
        for (const auto& [sprite, named] : _wanted) {
            if (!named.empty()) {
                if (item->gameObject()->name() == named && firstChild == sprite) return true;
                continue;
            }
            for (const engine::SpriteRenderer* renderer : item->sr)
                if (renderer && renderer->sprite() == sprite) return true;
        }
        return false;
    }

private:
    struct Wanted {
        const engine::Sprite* sprite;
        std::string named; // the template's object name, or empty
    };
    std::vector<Wanted> _wanted;
};

// Counts what a tap takes or hits toward the open targets, each thing once.
class Tally {
public:
    Tally(const OpenTargets& targets, const Field& field) : _targets(targets), _field(field) {}
    // An item taken or hit, with the overlay of its cell (glass, jelly).
    void Cell(engine::Vector2Int cell, const Item* except = nullptr) {
        if (!_field.IsInsideField(cell)) return;
        if (const Item* item = _field.GetItem(cell); item != except) Add(item);
        Add(_field.GetOverlapItem(cell.x, cell.y));
    }
    void Add(const Item* item) {
        if (!item || std::find(_seen.begin(), _seen.end(), item) != _seen.end()) return;
        _seen.push_back(item);
        if (_targets.Counts(item)) ++advances;
    }
    int advances = 0;

private:
    const OpenTargets& _targets;
    const Field& _field;
    std::vector<const Item*> _seen;
};

// A group's blocks, the overlays under them and the obstacles beside them that the blocks' removal hits.
int GroupAdvances(const OpenTargets& targets, const Field& field, const std::vector<engine::Ref<Item>>& group) {
    Tally tally(targets, field);
    for (const auto& entry : group)
        if (const Item* block = entry.Get()) tally.Cell(block->pos);
    for (const auto& entry : group) {
        const Item* block = entry.Get();
        if (!block) continue;
        for (const Item* neighbour : field.GetItemsCross(block)) {
            if (!neighbour || std::any_of(group.begin(), group.end(), [&](const auto& g) { return g.Get() == neighbour; }))
                continue;
            const bool hit = neighbour->nonColoredObstacle ||
                             (neighbour->coloredObstacle && neighbour->Color() == block->Color());
            if (hit) tally.Add(neighbour);
        }
    }
    return tally.advances;
}

// What a bonus's firing reaches: a rocket its line, a bomb the square around it, a pinwheel every
// block of its colour.
void BonusReach(Tally& tally, const Field& field, const BonusItem& bonus) {
    using Tessary::Scripts::Items::BonusItemTypes;
    const engine::Vector2Int at = bonus.pos;
    switch (bonus.type) {
    case BonusItemTypes::Rocket: {
        const auto* rocket = dynamic_cast<const Tessary::Scripts::Items::Rocket*>(&bonus);
        const bool horizontal = rocket && rocket->IsHorrizontal();
        const int length = horizontal ? field.size.x : field.size.y;
        for (int i = 0; i < length; ++i) tally.Cell(horizontal ? engine::Vector2Int{i, at.y} : engine::Vector2Int{at.x, i}, &bonus);
        break;
    }
    case BonusItemTypes::Bomb:
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) tally.Cell({at.x + dx, at.y + dy}, &bonus);
        break;
    default:
        for (const auto& entry : field.items)
            if (const Item* item = entry.Get(); item && !item->bonus && item->Color() == bonus.Color()) tally.Cell(item->pos);
        break;
    }
}
// The first target obstacle of the board in board order: an obstacle or an overlay a target collects.
Item* TargetObstacle(const OpenTargets& targets, const Field& field, const std::vector<const Item*>& leaveOut) {
    auto usable = [&](Item* item) {
        return item && targets.Counts(item) && !item->falling &&
               std::find(leaveOut.begin(), leaveOut.end(), item) == leaveOut.end();
    };
    for (size_t i = 0; i < field.items.size(); ++i) {
        if (i < field.overlapItems.size())
            if (Item* overlay = field.overlapItems[i].Get(); usable(overlay)) return overlay;
        if (Item* item = field.items[i].Get(); usable(item) && !item->matchable && !item->bonus) return item;
    }
    return nullptr;
}

// Presses the booster's button as the player's tap does; whether it took the press.
bool PressBooster(Tessary::Scripts::Boosts::BoostButton& booster) {
    auto* button = booster.GetComponent<engine::Button>();
    return button && button->Click();
}
} // namespace

bool PlayBot::Choice::Before(const Choice& other) const {
    if (!other.item) return item != nullptr;
    if (advances != other.advances) return advances > other.advances;
    if (rank != other.rank) return rank > other.rank;
    return size > other.size;
}

PlayBot::Choice PlayBot::ChooseTap(const std::vector<const Item*>& leaveOut) {
    auto* levelManager = Tessary::Scripts::LevelManager::Instance();
    auto* field = Field::Instance();
    Choice best;
    if (!levelManager || !field) return best;
    const OpenTargets targets(*levelManager);
    auto consider = [&](const Choice& choice) {
        if (choice.Before(best)) best = choice;
    };
    auto left = [&](const Item* item) { return std::find(leaveOut.begin(), leaveOut.end(), item) != leaveOut.end(); };
    // The standing bonuses; one touching another fires with it.
    for (const auto& entry : field->items) {
        BonusItem* bonus = entry ? entry->bonus : nullptr;
        if (!Standing(bonus) || left(bonus)) continue;
        Tally tally(targets, *field);
        BonusReach(tally, *field, *bonus);
        int rank = 1;
        for (Item* neighbour : field->GetItemsCross(bonus))
            if (OnBoard(neighbour) && neighbour->bonus && !neighbour->bonus->activated) {
                rank = 2;
                BonusReach(tally, *field, *neighbour->bonus);
                break;
            }
        consider({bonus, targets.Empty() ? 0 : tally.advances, rank, 1});
    }
    // The groups of this frame, by a block the player can tap.
    for (const auto* group : levelManager->matches) {
        Item* tappable = nullptr;
        for (const auto& entry : group->items)
            if (Item* item = entry.Get(); item && item->touchable && item->gameObject()->activeInHierarchy() && !left(item)) {
                tappable = item;
                break;
            }
        if (!tappable) continue;
        consider({tappable, targets.Empty() ? 0 : GroupAdvances(targets, *field, group->items), 0, group->items.size()});
    }
    return best;
}

bool PlayBot::AnswerOutOfMoves() {
    auto* popups = Tessary::Scripts::GameGUI::PopupManager::Instance();
    auto* offer = popups ? popups->outOfMoves.Get() : nullptr;
    if (!offer || !offer->IsActive()) {
        _answeredOffer = nullptr;
        return false;
    }
    if (_answeredOffer == offer) return true;
    const bool first = continues == 0;
    engine::Transform* found = offer->transform()->Find(first ? Tessary::Templates::kContinueButton : Tessary::Templates::kCancelButton);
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
    if (FollowTutorial()) return;
    if (levelManager->GameState() != GameState::Playing || engine::Input::HasQueuedInput()) return;
    if (_tappedAtMove >= 0) {
        const bool accepted = levelManager->moveCounter > _tappedAtMove;
        if (_hammer) {
            // The hammer's blow counts a move once it lands; until then a tap the level refused leaves the
            // hammer armed, and the player takes it back.
            if (!accepted) {
                if (!_hammer->selected || ++_waitFrames < kRefusedAfterFrames) return;
                PressBooster(*_hammer);
            } else if (engine::GameObject::FindWithTag(Tessary::Scripts::GameGUI::TargetObject::kFlightTag)) {
                return; // what it struck still flies to its target, as after a move
            }
            _hammer.Reset();
        } else {
            if (accepted && levelManager->moveAfterCounter <= _finishedAtTap) return; // still running
            if (!accepted && ++_waitFrames < kRefusedAfterFrames) return;
        }
        if (accepted) {
            _refused.clear();
            _shuffled = false;
        } else {
            _refused.push_back(_tapped);
        }
        _tappedAtMove = -1;
    }
    if (levelManager->MovesLeft() <= 0 || !field->ItemsDoneFalling()) return;

    // The shuffle's button stays off while the board recolours.
    if (_shuffleButton && !_shuffleButton->IsInteractable()) return;
    const Choice choice = ChooseTap(_refused);
    if (ArmBooster(choice)) return;
    if (!choice.item) {
        // Every tap the board offers was refused since the last move, and no move will come to clear
        // them: they are made again, as what refused them may have gone (a popup's fader still covers the
        // board while it fades out after the out-of-moves Continue).
        _refused.clear();
        return;
    }
    if (choice.rank > 0) ++bonusTaps;
    _onGroup = !choice.item->bonus;
    Tap(choice.item, *levelManager);
}

void PlayBot::Tap(Item* item, const Tessary::Scripts::LevelManager& levelManager) {
    engine::Input::QueueWorldTap(item->transform()->position());
    _tappedAtMove = levelManager.moveCounter;
    _finishedAtTap = levelManager.moveAfterCounter;
    _waitFrames = 0;
    _tapped = item;
    ++taps;
}

bool PlayBot::ArmBooster(const Choice& best) {
    using Tessary::Scripts::BoostType;
    using Tessary::Scripts::Boosts::BoostButton;
    auto* levelManager = Tessary::Scripts::LevelManager::Instance();
    auto* field = Field::Instance();
    if (!levelManager || !field || best.advances > 0) return false;
    const OpenTargets targets(*levelManager);
    if (targets.Empty()) return false;
    BoostButton* hammer = nullptr;
    BoostButton* shuffle = nullptr;
    for (BoostButton* button : BoostButton::OpenButtons()) {
        if (button->count <= 0 || button->selected || !button->isActiveAndEnabled()) continue;
        if (button->boostType == BoostType::Hammer) hammer = button;
        if (button->boostType == BoostType::Random) shuffle = button;
    }
    if (hammer) {
        if (Item* obstacle = TargetObstacle(targets, *field, _refused); obstacle && PressBooster(*hammer) && hammer->selected) {
            ++boostersArmed;
            Say("booster armed: Hammer on " + obstacle->gameObject()->name() + " at " + CellText(obstacle->pos));
            _hammer = engine::Ref<BoostButton>(hammer);
            _onGroup = false;
            Tap(obstacle, *levelManager);
            return true;
        }
    }
    if (shuffle && !_shuffled && PressBooster(*shuffle)) {
        ++boostersArmed;
        _shuffled = true;
        _shuffleButton = engine::Ref<engine::Button>(shuffle->GetComponent<engine::Button>());
        Say("booster armed: Random (the shuffle): no tap advances an open target");
        return true;
    }
    return false;
}

} // namespace app
