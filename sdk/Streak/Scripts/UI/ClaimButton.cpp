/*
 * Keeps the button's state in no field of its own: SetState puts the state's sprite on the image,
 * and CurrentState recovers it by comparing that sprite with the three configured ones. The
 * sprites must therefore differ for the answer to be exact. Loading only swaps the two labels and
 * leaves state and interactability alone.
 */
#include "sdk/Streak/Scripts/UI/ClaimButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "runtime/Exceptions.h"

namespace VantorSDK::Streak::Scripts::UI {

engine::Image* ClaimButton::ButtonImage() const {
    return button ? button->gameObject()->GetComponent<engine::Image>() : nullptr;
}

void ClaimButton::SetState(State newState, const std::string& text) {
    if (auto* image = ButtonImage()) image->SetSprite(GetButtonSpriteForState(newState));
    if (buttonText) buttonText->SetText(text);
    // NotClaimable still takes presses. This also overrides whatever SetInteractable set before.
    if (button) button->SetInteractable(newState != State::Claimed);
}

ClaimButton::State ClaimButton::CurrentState() const {
    auto* image = ButtonImage();
    engine::Sprite* shown = image ? image->sprite() : nullptr;
    // The first match wins: a sprite shared by Claimable and Claimed reads as Claimable.
    for (State state : {State::Claimable, State::NotClaimable, State::Claimed})
        if (shown == GetButtonSpriteForState(state)) return state;
    throw rt::ArgumentOutOfRangeException("sprite", "the button shows a sprite of no state");
}

engine::Sprite* ClaimButton::GetButtonSpriteForState(State state) const {
    switch (state) {
    case State::Claimable: return claimableSprite.Get();
    case State::NotClaimable: return notClaimableSprite.Get();
    case State::Claimed: return claimedSprite.Get();
    }
    throw rt::ArgumentOutOfRangeException("state", "not a claim button state");
}

void ClaimButton::SetInteractable(bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void ClaimButton::SetLoading(bool loading) {
    if (loadingText) loadingText->gameObject()->SetActive(loading);
    if (buttonText) buttonText->gameObject()->SetActive(!loading);
}

} // namespace VantorSDK::Streak::Scripts::UI
