#pragma once
// The game scene's popups as templates the popup manager copies under itself when it shows one, each
// with its animator: trigger "show" plays a 0.3 s appear clip, trigger "hide" a 0.3 s clip that ends
// with "OnHideEvent". The start popup (PlayMenu) shows the level for 1.5 s and puts itself away; the
// out-of-moves offer has Continue (through the advert gate), Buy and Cancel (also its back button);
// the win menu has three stars, the booster reward icon, Next and Home; the final lose menu has
// Restart and Home. A tutorial step (TutorialGamePopup) has its text, its button (which completes
// the step) and the finger; none of them takes taps meant for the board.
namespace Tessary::Templates {

inline constexpr const char* kPlayPopup = "Prefabs/Popups/Play";
inline constexpr const char* kPreCompletePopup = "Prefabs/Popups/PreComplete";
inline constexpr const char* kWinPopup = "Prefabs/Popups/MenuComplete";
inline constexpr const char* kOutOfMovesPopup = "Prefabs/Popups/OutOfMoves";
inline constexpr const char* kLosePopup = "Prefabs/Popups/MenuFailed";
inline constexpr const char* kTutorialPopup = "Prefabs/Popups/TutorialGame";

// The buttons' object names inside their popups.
inline constexpr const char* kContinueButton = "Continue";
inline constexpr const char* kBuyButton = "Buy";
inline constexpr const char* kCancelButton = "Cancel";
inline constexpr const char* kNextButton = "Next";
inline constexpr const char* kHomeButton = "Home";
inline constexpr const char* kRestartButton = "Restart";
inline constexpr const char* kTutorialButton = "TutorialButton";
inline constexpr const char* kFinger = "Finger";

// Seconds the start popup stays before it hides itself.
inline constexpr float kPlayPopupSeconds = 1.5f;

void RegisterPopupTemplates();

} // namespace Tessary::Templates
