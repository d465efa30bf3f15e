#pragma once
// The points gift window's template: a screen-space canvas above the streak screens with the blur, the
// amount, the container of the dashboard display copy, the target coin with its pulse and sparkle, and
// the coin stream between its two locations; its animator plays the celebration clip on "Activated".
// Beside it, the dashboard points display that the window copies.
namespace VantorSDK::Scripts::Popups {

inline constexpr const char* kRedeemVantorPointGiftWindowTemplate = "Prefabs/Redeem Vantor Point Gift Window";
inline constexpr const char* kVantorPointsDashboardDisplayTemplate = "Prefabs/Vantor Points Dashboard Display";

// The celebration clip's timing at the default 2-second stream (the window paces it to its stream):
// the set-up, the sweep with the emitters, the first coin at the target, and the finish.
inline constexpr float kGiftSetUpTime = 0.3f;
inline constexpr float kGiftStreamStartTime = 0.5f;
inline constexpr float kGiftFirstCoinTime = 0.8f;
inline constexpr float kGiftFinishTime = 3.0f;

// Registers both templates with the running engine (templates belong to one engine).
void RegisterRedeemVantorPointGiftWindowTemplate();

} // namespace VantorSDK::Scripts::Popups
