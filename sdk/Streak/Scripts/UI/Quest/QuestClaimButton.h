#pragma once
// A quest card's button: the three-state claim button with the card's text, and an advert marker shown on
// "Play" of a play-any-game quest in the dashboard when the next play is not free (the game's advert
// policy decides; without one, the dashboard alone).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/IndividualQuestConfig.h"
#include "sdk/Streak/Scripts/UI/ClaimButton.h"

#include <string>
#include <vector>

namespace VantorSDK::Streak::Scripts::UI {

class QuestClaimButton : public engine::Component {
public:
    using QuestType = VantorSDK::Scripts::Data::Model::IndividualQuestConfig::QuestType;

    // Editor-set.
    engine::Ref<ClaimButton> claimButton;
    std::vector<engine::Ref<engine::Transform>> adIconElements;

    void SetState(ClaimButton::State state, const std::string& buttonText, QuestType questType);
    void SetShowAdIcon(bool shown);
    void SetInteractable(bool interactable);
    void SetLoading(bool loading);
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::QuestClaimButton, "VantorSDK.Streak.Scripts.UI.QuestClaimButton")
