#include "app/PlayBot.h"

#include "app/templates/PopupTemplates.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

#include <algorithm>

namespace app {

namespace {
// Frames to wait for a tap's move to begin before the tap counts as refused and another is made.
constexpr int kRefusedAfterFrames = 30;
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
    if (say) say(first ? "out of moves: pressed Continue (through the advert gate)" : "out of moves: pressed Cancel");
    button->Click();
    return true;
}

void PlayBot::Update() {
    using Tessary::Scripts::GameState;
    if (AnswerOutOfMoves()) return;
    auto* levelManager = Tessary::Scripts::LevelManager::Instance();
    auto* field = Tessary::Scripts::LevelHandle::Field::Instance();
    if (!levelManager || !field || !levelManager->levelLoaded) return;
    if (levelManager->GameState() != GameState::Playing || engine::Input::HasQueuedInput()) return;
    if (_tappedAtMove >= 0) {
        const bool accepted = levelManager->moveCounter > _tappedAtMove;
        if (accepted && levelManager->moveAfterCounter < levelManager->moveCounter) return; // still running
        if (!accepted && ++_waitFrames < kRefusedAfterFrames) return;
        _tappedAtMove = -1;
    }
    if (levelManager->MovesLeft() <= 0 || !field->ItemsDoneFalling() || levelManager->matches.empty()) return;
    const auto largest = std::max_element(levelManager->matches.begin(), levelManager->matches.end(),
                                          [](const auto* a, const auto* b) { return a->items.size() < b->items.size(); });
    for (const auto& entry : (*largest)->items) {
        Tessary::Scripts::Items::Item* item = entry.Get();
        if (!item || !item->touchable || !item->gameObject()->activeInHierarchy()) continue;
        engine::Input::QueueWorldTap(item->transform()->position());
        _tappedAtMove = levelManager->moveCounter;
        _waitFrames = 0;
        ++taps;
        return;
    }
}

} // namespace app
