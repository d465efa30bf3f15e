// The automatic player's part in a level's tutorial: it waits for each step to be ready, then does
// what the step shows, as a player would, and says what it did.
#include "app/PlayBot.h"

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"
#include "game/Scripts/Gameplay/Items/Item.h"
#include "game/Scripts/Gameplay/LevelHandle/GameManager.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"
#include "runtime/Enum.h"

namespace app {

namespace {
using Tessary::Scripts::GameState;
using Tessary::Scripts::GameGUI::TutorialGamePopup;
using Tessary::Scripts::GameGUI::TutorialManager;
using Tessary::Scripts::Items::Item;

// Frames a step may stay after the bot answered it before the answer counts as refused.
constexpr int kStepRefusedAfterFrames = 30;
// Frames the bot holds after spending a booster in a step, so that the booster's blow (the hammer
// counts a move of its own 0.8 s later, and makes none) is over before it plays on.
constexpr int kBoosterHoldFrames = 90;

bool OnBoard(const Item* item) { return item && item->gameObject()->activeInHierarchy(); }

// The block a player would tap: the step's own cell, else the last block it reveals (where the finger
// points).
Item* TargetOf(const TutorialGamePopup& step) {
    auto* field = Tessary::Scripts::LevelHandle::Field::Instance();
    if (step.selectBlock != engine::Vector2Int{0, 0}) return field ? field->GetItem(step.selectBlock) : nullptr;
    const auto& chosen = step.ChosenItems();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        if (OnBoard(it->Get()) && (*it)->touchable) return it->Get();
    return nullptr;
}
} // namespace

bool PlayBot::FollowTutorial() {
    if (_holdFrames > 0) {
        --_holdFrames;
        return true;
    }
    auto* levelManager = Tessary::Scripts::LevelManager::Instance();
    const GameState state = levelManager ? levelManager->GameState() : GameState::Prepare;
    if (state != GameState::Tutorial && state != GameState::SwitchTutorial) {
        _followedStep = 0;
        return false;
    }
    auto* tutorials = TutorialManager::Instance();
    TutorialGamePopup* step = tutorials ? tutorials->current.Get() : nullptr;
    if (!step || !step->prepareTutorialComplete || step->IsHiding() || engine::Input::HasQueuedInput()) return true;
    // By id: a step's popup may take the memory of the one before.
    const bool again = step->GetInstanceID() == _followedStep;
    if (again && ++_stepFrames < kStepRefusedAfterFrames) return true;
    _followedStep = step->GetInstanceID();
    _stepFrames = 0;
    if (!again) ++tutorialSteps;
    const std::string name = "tutorial step " + std::to_string(tutorials->index + 1) + " (" +
                             std::string(rt::EnumToString(step->selection)) + ", next " +
                             std::string(rt::EnumToString(step->showNextWindowOn)) + "): ";
    if (engine::GameObject* highlight = step->hightLightedUIObject.Get())
        if (auto* button = highlight->GetComponent<engine::Button>()) {
            Say(name + "pressed the highlighted " + highlight->name());
            button->Click();
            return true;
        }
    if (step->button && step->button->gameObject()->activeInHierarchy()) {
        Say(name + "pressed the step's button");
        step->button->Click();
        return true;
    }
    Item* target = TargetOf(*step);
    if (!target) {
        if (!again) Say(name + "reveals nothing to tap; waiting");
        return true;
    }
    Say(name + "tapped (" + std::to_string(target->pos.x) + ", " + std::to_string(target->pos.y) + ")");
    Tap(target, *levelManager);
    auto* gameManager = Tessary::Scripts::GameManager::Instance();
    if (gameManager && !gameManager->boostTypesGame.empty()) {
        // The tap spends the armed booster: no move to wait for.
        _holdFrames = kBoosterHoldFrames;
        _tappedAtMove = -1;
        return true;
    }
    _onGroup = !target->bonus;
    return true;
}

} // namespace app
