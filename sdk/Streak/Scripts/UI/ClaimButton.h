#pragma once
// The streak screens' three-state button (the streak points claim, the streak window's close button, the
// quest cards): its image shows the state's sprite, and a claimed button takes no presses.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "runtime/Enum.h"
#include "runtime/TypeName.h"

#include <cstdint>
#include <string>

namespace VantorSDK::Streak::Scripts::UI {

class ClaimButton : public engine::Component {
public:
    enum class State : std::int32_t { Claimed = 0, Claimable = 1, NotClaimable = 2 };

    // Editor-set references.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::TextLabel> buttonText;
    engine::Ref<engine::TextLabel> loadingText;
    engine::Ref<engine::Sprite> claimableSprite, notClaimableSprite, claimedSprite;

    void SetState(State newState, const std::string& text = {});
    // The state whose sprite the image shows; ArgumentOutOfRangeException for any other sprite.
    State CurrentState() const;
    engine::Sprite* GetButtonSpriteForState(State state) const;
    void SetInteractable(bool interactable);
    // The loading text in place of the label, or the label again.
    void SetLoading(bool loading);

    // Developer actions.
    void SetClaimed() { SetState(State::Claimed, "Claimed"); }
    void SetClaimable() { SetState(State::Claimable, "Claimable"); }
    void SetNotClaimable() { SetState(State::NotClaimable, "Not Claimable"); }

private:
    engine::Image* ButtonImage() const;
};

} // namespace VantorSDK::Streak::Scripts::UI

RT_ENUM_NAMES(VantorSDK::Streak::Scripts::UI::ClaimButton::State,
              {VantorSDK::Streak::Scripts::UI::ClaimButton::State::Claimed, "Claimed"},
              {VantorSDK::Streak::Scripts::UI::ClaimButton::State::Claimable, "Claimable"},
              {VantorSDK::Streak::Scripts::UI::ClaimButton::State::NotClaimable, "NotClaimable"})
RT_TYPE_NAME(VantorSDK::Streak::Scripts::UI::ClaimButton, "VantorSDK.Streak.Scripts.UI.ClaimButton")
