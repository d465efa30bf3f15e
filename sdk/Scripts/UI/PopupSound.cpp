/*
 * Takes the alert clip from the sound service itself on enabling, so a popup needs no clip of its
 * own.
 */
#include "sdk/Scripts/UI/PopupSound.h"

#include "engine/Console.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::UI {

void PopupSound::OnEnable() {
    if (auto* sounds = SoundEffects::Instance()) sounds->PlaySound(sounds->uiAlert.Get());
    else engine::Console::LogError("No SoundEffects instance is created; cannot play the popup sound");
}

} // namespace VantorSDK::Scripts::UI
