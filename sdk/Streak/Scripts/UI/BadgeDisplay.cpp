/*
 * Turns one stored highlight flag and a few numbers into the badge's labels and animator
 * parameters. Setup fills the labels after passing the highlight to SetHighlighted, which drives
 * the animator only while the badge is active in the hierarchy. A change made while it is inactive
 * is kept in the flag alone, and OnEnable replays it.
 */
#include "sdk/Streak/Scripts/UI/BadgeDisplay.h"

#include "engine/GameObject.h"
#include "runtime/Text.h"

#include <cmath>

namespace VantorSDK::Streak::Scripts::UI {

int BadgeDisplay::WholePercentage(const VantorSDK::Scripts::Data::Model::Decimal& rewardPercentage) {
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const float percent = static_cast<float>(rewardPercentage.ToDouble() * 100.0);
    // The cast to float matters: 0.575 times 100 falls just under 57.5 in double, becomes 57.5 in
    // float and so gives 58, not 57.
    return static_cast<int>(std::nearbyint(percent));
}

void BadgeDisplay::Setup(bool isHighlighted, const VantorSDK::Scripts::Data::Model::Decimal& rewardPercentage,
                         bool showRequiredTokens, int requiredTokens) {
    SetHighlighted(isHighlighted, false);
    SetShowRequiredTokens(showRequiredTokens);
    SetRequiredTokens(requiredTokens);
    const bool show = showRewardPercentage;
    if (show && rewardPercentageText) rewardPercentageText->SetText(rt::Format("{0}", WholePercentage(rewardPercentage)));
    if (rewardPercentageText) rewardPercentageText->gameObject()->SetActive(show);
    if (percentageText) percentageText->gameObject()->SetActive(show);
}

void BadgeDisplay::SetHighlighted(bool isActive, bool transitionInstantly) {
    if (_isHighlighted == isActive) return;
    if (animator && gameObject()->activeInHierarchy()) {
        // A flash still waiting would otherwise play over the new state.
        animator->ResetTrigger(kFlash);
        if (transitionInstantly) animator->SetTrigger(kInstantActive);
        else animator->ResetTrigger(kInstantActive);
        animator->SetBool(kActive, isActive);
    }
    _isHighlighted = isActive;
}

void BadgeDisplay::Flash() {
    // The highlight goes first, since SetHighlighted may clear the flash trigger and would undo
    // one set before it.
    SetHighlighted(false, true);
    if (animator) animator->SetTrigger(kFlash);
}

void BadgeDisplay::SetRequiredTokens(int requiredTokens) {
    if (requiredTokensText) requiredTokensText->SetText(std::to_string(requiredTokens));
}

void BadgeDisplay::SetShowRequiredTokens(bool show) {
    if (requiredTokensText) requiredTokensText->gameObject()->SetActive(show);
}

void BadgeDisplay::OnEnable() {
    // Brought to the stored state at once: the highlight may have changed while the badge was off.
    if (!animator) return;
    animator->ResetTrigger(kFlash);
    animator->SetTrigger(kInstantActive);
    animator->SetBool(kActive, _isHighlighted);
}

} // namespace VantorSDK::Streak::Scripts::UI
