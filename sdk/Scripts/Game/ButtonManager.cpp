/*
 * Two static events drive the button list while the component is enabled: leaving the game
 * switches it off and schedules its return, and a dismissed popup switches it on immediately.
 */
#include "sdk/Scripts/Game/ButtonManager.h"

#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Dashboard/PlayHandler.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Game {

using Logging::ULog;

void ButtonManager::OnEnable() {
    PlatformGameManager::OnGameLeave += rt::Delegate<>::Member<&ButtonManager::DisableButtons>(this);
    Dashboard::PlayHandler::OnDismissPopup += rt::Delegate<>::Member<&ButtonManager::EnableButtons>(this);
    EnableButtons();
}

void ButtonManager::OnDisable() {
    // Mirrors OnEnable, so a disabled manager no longer hears either event.
    PlatformGameManager::OnGameLeave -= rt::Delegate<>::Member<&ButtonManager::DisableButtons>(this);
    Dashboard::PlayHandler::OnDismissPopup -= rt::Delegate<>::Member<&ButtonManager::EnableButtons>(this);
}

void ButtonManager::DisableButtons() {
    ULog::Log("ButtonManager: DisableButtons()");
    for (auto& button : list)
        if (button) button->SetInteractable(false);
    // EnableButtons does not cancel this call: a popup closed after 2 seconds is followed by
    // another enable at 5.
    Invoke<&ButtonManager::EnableButtons>(kReEnableSeconds);
}

void ButtonManager::EnableButtons() {
    ULog::Log("ButtonManager: EnableButtons()");
    for (auto& button : list)
        if (button) button->SetInteractable(true);
}

} // namespace VantorSDK::Scripts::Game
