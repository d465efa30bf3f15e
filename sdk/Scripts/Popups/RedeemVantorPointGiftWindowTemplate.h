#pragma once
// The points gift window's template: a screen-space canvas above the streak screens with the window, the
// amount and the counted balance.
namespace VantorSDK::Scripts::Popups {

inline constexpr const char* kRedeemVantorPointGiftWindowTemplate = "Prefabs/Redeem Vantor Point Gift Window";

// Registers the template with the running engine (templates belong to one engine).
void RegisterRedeemVantorPointGiftWindowTemplate();

} // namespace VantorSDK::Scripts::Popups
