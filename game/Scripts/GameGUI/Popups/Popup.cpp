#include "game/Scripts/GameGUI/Popups/Popup.h"

#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/Gameplay/LevelHandle/LevelManager.h"

namespace Tessary::Scripts::GameGUI {

void Popup::Show(std::function<void()> onHide) {
    _onHide = std::move(onHide);
    gameObject()->SetActive(true);
}

void Popup::Hide() {
    if (!gameObject()->activeSelf()) return;
    gameObject()->SetActive(false);
    // Taken first: the callback may show the popup again with a new one.
    auto onHide = std::exchange(_onHide, {});
    if (onHide) onHide();
}

bool Popup::IsActive() const { return gameObject()->activeInHierarchy(); }

void PreComplete::OnEnable() { StartCoroutine(Run()); }

engine::Routine PreComplete::Run() {
    co_yield engine::WaitForSeconds(1);
    co_yield engine::WaitForSeconds(1);
    if (auto* levelManager = LevelManager::Instance()) levelManager->SetGameState(Scripts::GameState::PreWinAnimation);
    Hide();
}

} // namespace Tessary::Scripts::GameGUI
