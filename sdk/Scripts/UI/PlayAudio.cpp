/*
 * Hands its clip to the sound service on request.
 */
#include "sdk/Scripts/UI/PlayAudio.h"

#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::UI {

void PlayAudio::PlaySound() { SoundEffects::PlayClip(clip.Get()); }

} // namespace VantorSDK::Scripts::UI
