/*
 * Drives the tutorial from the level state: PrepareTutorial makes CheckTutorial look up the
 * level's record, hold its steps against the board and scene, and bring up the first one.
 * ShowNextTutorial moves index on and builds one popup per step from the step's record, until the
 * list runs out and StartGame sets Playing. A later step comes up when ShowNextTutorial is called
 * again, directly or through ShowNextAfterMove once a move has ended. tut points into the settings
 * asset's list, so that list must not change while steps are on.
 */
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "game/Scripts/GameGUI/Popups/PopupManager.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"
#include "game/Scripts/Gameplay/LevelHandle/Field.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::GameGUI {

void TutorialManager::Awake() {
    // The first manager to wake takes the place; a later one leaves it alone, and OnDestroy clears
    // it just for its holder.
    if (!_instance->Get()) _instance = this;
    // Settings assigned beforehand are kept. Load can return null, which CheckTutorial treats as a
    // level without steps.
    if (!tutorialLevels) tutorialLevels = TutorialSettings::Load();
}

void TutorialManager::OnEnable() {
    index = -1;
    LevelManager::OnGamestateChanged += rt::Delegate<Scripts::GameState>::Member<&TutorialManager::CheckGameState>(this);
}

void TutorialManager::OnDisable() {
    LevelManager::OnGamestateChanged -= rt::Delegate<Scripts::GameState>::Member<&TutorialManager::CheckGameState>(this);
    // A wait left from the last step would otherwise still call MoveFinished on a disabled
    // manager.
    StopWaitingForMove();
}

void TutorialManager::OnDestroy() {
    if (_instance->Get() == this) _instance = nullptr;
}

void TutorialManager::CheckGameState(Scripts::GameState state) {
    // SwitchTutorial and Playing, which this class sets itself, also arrive here and must pass
    // without effect.
    if (state == Scripts::GameState::PrepareTutorial) CheckTutorial();
}

// Stops at the first fault. Steps are named from 1, so windows[1] of level 1 reads "level 1 step
// 2".
std::string TutorialManager::CheckSteps(const TutorialLevel& level) {
    const LevelHandle::Field* field = LevelHandle::Field::Instance();
    for (size_t i = 0; i < level.windows.size(); ++i) {
        const TutorialLevelDescription& window = level.windows[i];
        const std::string step = "level " + std::to_string(level.level) + " step " + std::to_string(i + 1);
        if (!engine::Prefab::IsRegistered(window.tutorialPopup.name()))
            return step + ": the popup template '" + window.tutorialPopup.name() + "' is missing";
        const engine::Vector2Int cell = window.selection.selectBlock;
        // (0, 0) is the default and counts as unset unless the type is SelectBlock; another cell
        // is checked whatever the type.
        const bool usesCell = window.selection.selectionTypes == SelectionTypes::SelectBlock || cell != engine::Vector2Int{0, 0};
        if (usesCell && (!field || !field->IsInsideField(cell)))
            return step + ": the block (" + std::to_string(cell.x) + ", " + std::to_string(cell.y) + ") is not on the board";
        const int line = window.selection.selectRowColumn;
        // Lines count from 0: with five rows, 4 passes and 5 is refused. Negative numbers were
        // refused when the asset was read.
        if (window.selection.selectionTypes == SelectionTypes::SelectRow && (!field || line >= field->size.y))
            return step + ": row " + std::to_string(line) + " is not on the board";
        if (window.selection.selectionTypes == SelectionTypes::SelectColumn && (!field || line >= field->size.x))
            return step + ": column " + std::to_string(line) + " is not on the board";
        if (!window.uiHighlightObject.empty() && !TutorialGamePopup::FindHighlight(window.uiHighlightObject))
            return step + ": nothing is found at '" + window.uiHighlightObject + "'";
    }
    return {};
}

void TutorialManager::CheckTutorial() {
    auto* levelManager = LevelManager::Instance();
    const LevelHandle::Field* field = LevelHandle::Field::Instance();
    tut = tutorialLevels && levelManager ? tutorialLevels->ForLevel(levelManager->levelNum) : nullptr;
    if (!tut || (field && field->ai)) {
        StartGame();
        return;
    }
    // The whole list is checked before anything shows, so a fault in step 2 keeps step 1 away too.
    if (const std::string fault = CheckSteps(*tut); !fault.empty()) {
        engine::Console::LogError("TutorialManager: " + fault + "; the level is played without its tutorial.");
        tut = nullptr;
        StartGame();
        return;
    }
    // ShowNextTutorial counts up first, so -1 leads to step 0.
    index = -1;
    ShowNextTutorial();
}

void TutorialManager::ShowNextTutorial() {
    ++index;
    auto* levelManager = LevelManager::Instance();
    // With two windows the tutorial ends when index reaches 2.
    if (!tut || index >= static_cast<int>(tut->windows.size())) {
        current.Reset();
        StartGame();
        return;
    }
    if (levelManager) levelManager->SetGameState(Scripts::GameState::SwitchTutorial);
    const TutorialLevelDescription& window = tut->windows[static_cast<size_t>(index)];
    auto* manager = PopupManager::Instance();
    engine::GameObject* object = engine::Object::Instantiate(window.tutorialPopup, manager ? manager->transform() : nullptr);
    auto* popup = object ? object->GetComponent<TutorialGamePopup>() : nullptr;
    // A registered template can still lack the component, which CheckSteps does not look at.
    if (!popup) {
        engine::Console::LogError("TutorialManager: the template '" + window.tutorialPopup.name() +
                                  "' makes no tutorial step; the level is played without its tutorial.");
        if (object) engine::Object::Destroy(object);
        tut = nullptr;
        StartGame();
        return;
    }
    object->SetName(Popup::NameOf(window.tutorialPopup));
    popup->SetText(window.description, window.showButton);
    const TutorialSelection& selection = window.selection;
    popup->selection = selection.selectionTypes;
    // Just the fields that belong to the type are handed over; the others keep the popup's
    // defaults.
    switch (selection.selectionTypes) {
    case SelectionTypes::SelectMatch:
        popup->selectMatch = selection.selectMatch;
        popup->condition = selection.condition;
        break;
    case SelectionTypes::SelectBonus: popup->selectBonusItemType = selection.selectBonusItemType; break;
    case SelectionTypes::SelectAllBlocks: popup->selectAllItems = selection.selectAllBlocks; break;
    case SelectionTypes::SelectBlock: popup->selectBlock = selection.selectBlock; break;
    case SelectionTypes::SelectRow:
    case SelectionTypes::SelectColumn: popup->selectRowColumn = selection.selectRowColumn; break;
    case SelectionTypes::DontSelectBlocks: break;
    }
    popup->showNextWindowOn = window.showNextWindowOn;
    popup->noFade = window.noFade;
    popup->uiHighlightObject = window.uiHighlightObject;
    current = popup;
    // Shown once filled: what it reveals depends on the fields.
    popup->Show();
}

void TutorialManager::ShowNextAfterMove() {
    // Subscribed twice, one finished move could advance two steps.
    if (_waitingForMove) return;
    _waitingForMove = true;
    LevelManager::OnAfterMove += rt::Delegate<>::Member<&TutorialManager::MoveFinished>(this);
}

void TutorialManager::StopWaitingForMove() {
    if (!_waitingForMove) return;
    _waitingForMove = false;
    LevelManager::OnAfterMove -= rt::Delegate<>::Member<&TutorialManager::MoveFinished>(this);
}

void TutorialManager::MoveFinished() {
    // Unsubscribes first, so that one request advances one step however many moves follow.
    StopWaitingForMove();
    ShowNextTutorial();
}

void TutorialManager::StartGame() {
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::Playing);
}

} // namespace Tessary::Scripts::GameGUI
