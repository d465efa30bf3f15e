#pragma once
// The streak points claim button's template: the claim button with its image, label and loading text,
// the padlock with its animator, the button's own animator, its sounds and the points gift window it
// opens. The streak window places it.
namespace VantorSDK::Streak::Scripts::UI {

inline constexpr const char* kStreakPointClaimButtonTemplate = "Prefabs/Streak Point Claim Button";
// The sprites of the claim button's three looks.
inline constexpr const char* kClaimableSprite = "streak_claim_claimable";
inline constexpr const char* kNotClaimableSprite = "streak_claim_not_claimable";
inline constexpr const char* kClaimedSprite = "streak_claim_claimed";

// Registers the template with the running engine (templates belong to one engine).
void RegisterStreakPointClaimButtonTemplate();

} // namespace VantorSDK::Streak::Scripts::UI
