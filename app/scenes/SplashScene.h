#pragma once
// What the editor places in the "splash" scene: the splash controller, the splash animation (its clip
// reports its end through the loading-animation relay after kSplashSeconds; nothing else moves the scene
// on) and the first-open terms popup, hidden until the controller shows it.
#include "engine/GameObject.h"

namespace app::scenes {

// The length of the splash animation.
inline constexpr float kSplashSeconds = 2.0f;

void BuildSplash();

// The terms popup while it shows, else null.
engine::GameObject* ShowingTermsPopup();
// Presses the popup's agree button as the player would; false when the popup does not show.
bool PressTermsAgree();

} // namespace app::scenes
