/*
 * Wraps a claim button and decides whether the advert marker goes with it. SetState passes state
 * and text on, then works out the marker afresh, so a marker set by hand through SetShowAdIcon
 * lasts until the next SetState. A missing button or icon is skipped.
 */
#include "sdk/Streak/Scripts/UI/Quest/QuestClaimButton.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "sdk/Scripts/Constants/Scenes.h"
#include "sdk/Scripts/General/RootSingleton.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"

namespace VantorSDK::Streak::Scripts::UI {

void QuestClaimButton::SetState(ClaimButton::State state, const std::string& buttonText, QuestType questType) {
    if (claimButton) claimButton->SetState(state, buttonText);
    bool showAd = state == ClaimButton::State::NotClaimable && questType == QuestType::PlayAnyGame &&
                  engine::SceneManager::GetSceneByName(::Constants::Scenes::DASHBOARD_SCENE).isLoaded();
    if (showAd) {
        // The policy is consulted once state, quest type and scene already call for the marker,
        // and it can then hide the marker but not add it.
        VantorSDK::Scripts::Integrations::Ad::AdMediator::IGameConfiguration* policy = nullptr;
        if (VantorSDK::Scripts::General::RootSingleton::LocateService(policy) && policy && policy->NextPlayIsFree())
            showAd = false;
    }
    SetShowAdIcon(showAd);
}

void QuestClaimButton::SetShowAdIcon(bool shown) {
    for (const auto& element : adIconElements)
        if (element) element->gameObject()->SetActive(shown);
}

void QuestClaimButton::SetInteractable(bool interactable) {
    if (claimButton) claimButton->SetInteractable(interactable);
}

void QuestClaimButton::SetLoading(bool loading) {
    if (claimButton) claimButton->SetLoading(loading);
}

} // namespace VantorSDK::Streak::Scripts::UI
