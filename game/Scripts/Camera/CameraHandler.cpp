#include "game/Scripts/Camera/CameraHandler.h"

#include "engine/RunStatic.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::Camera {

namespace {
engine::RunStatic<engine::Ref<CameraHandler>> current;
}

CameraHandler* CameraHandler::Instance() { return current->Get(); }

void CameraHandler::Start() {
    *current = this;
    Reinit();
}

void CameraHandler::Reinit() {
    if (_waiting && _waiting.IsRunning()) StopCoroutine(_waiting);
    _waiting = StartCoroutine(WaitForLevel());
}

engine::Routine CameraHandler::WaitForLevel() {
    co_yield engine::WaitUntil([] {
        auto* levelManager = LevelManager::Instance();
        return levelManager && levelManager->levelLoaded;
    });
    co_yield nullptr;
    BeginGame();
}

void CameraHandler::BeginGame() {
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::PrepareTutorial);
}

} // namespace Tessary::Scripts::Camera
