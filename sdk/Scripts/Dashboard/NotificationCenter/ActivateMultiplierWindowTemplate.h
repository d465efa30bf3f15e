#pragma once
// The multiplier window's template: a screen-space canvas with the blur, the badge (its scale carrier
// holds the multiplier text) and the sign-in hint; its animator shows the window on "Activated", holds it,
// and ends with the dismiss animation, which calls OnDismissAnimationEvent.
namespace VantorSDK::Scripts::Popups {

inline constexpr const char* kActivateMultiplierWindowTemplate = "Prefabs/Activate Multiplier Window";
// The clip's timing: the window shows for the first, the dismiss animation ends at the second.
inline constexpr float kMultiplierShowSeconds = 2.0f;
inline constexpr float kMultiplierDismissSeconds = 0.5f;

void RegisterActivateMultiplierWindowTemplate();

} // namespace VantorSDK::Scripts::Popups
