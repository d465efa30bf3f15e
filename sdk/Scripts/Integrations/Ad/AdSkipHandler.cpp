/*
 * Listens to the play entry's dismissal event for as long as the component is enabled; a dismissal
 * first unlocks the listed buttons and then, if the flag is set, starts loading the "game" scene.
 */
#include "sdk/Scripts/Integrations/Ad/AdSkipHandler.h"

#include "engine/SceneManager.h"
#include "sdk/Scripts/Integrations/Ad/PlayEntryEvents.h"
#include "sdk/Scripts/Logging/ULog.h"

namespace VantorSDK::Scripts::Integrations::Ad {

void AdSkipHandler::WriteLog(const std::string& msg) { Logging::ULog::Log("AdSkipHandler: " + msg); }

void AdSkipHandler::OnEnable() {
    Dashboard::PlayEntryEvents::OnAdDismissed += rt::Delegate<>::Member<&AdSkipHandler::OnAdDismissed>(this);
}

void AdSkipHandler::OnDisable() {
    // Must name the same method and object as OnEnable, or the removal would not match and a
    // disabled handler would still react.
    Dashboard::PlayEntryEvents::OnAdDismissed -= rt::Delegate<>::Member<&AdSkipHandler::OnAdDismissed>(this);
}

void AdSkipHandler::OnAdDismissed() {
    WriteLog("OnAdDismissed: making the buttons usable again");
    // Entries may be null or point to a destroyed button, hence the check.
    for (const auto& button : _buttonsToEnable)
        if (button) button->SetInteractable(true);
    if (!_reloadGameScene) return;
    WriteLog("OnAdDismissed: reloading game scene");
    (void)engine::SceneManager::LoadSceneAsync("game", engine::LoadSceneMode::Single);
}

} // namespace VantorSDK::Scripts::Integrations::Ad
