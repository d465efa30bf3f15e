#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialManager.h"

#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::GameGUI {

void TutorialManager::OnEnable() {
    LevelManager::OnGamestateChanged += rt::Delegate<Scripts::GameState>::Member<&TutorialManager::CheckGameState>(this);
}

void TutorialManager::OnDisable() {
    LevelManager::OnGamestateChanged -= rt::Delegate<Scripts::GameState>::Member<&TutorialManager::CheckGameState>(this);
}

void TutorialManager::CheckGameState(Scripts::GameState state) {
    if (state == Scripts::GameState::PrepareTutorial) StartGame();
}

void TutorialManager::StartGame() {
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::Playing);
}

} // namespace Tessary::Scripts::GameGUI
