/*
 * Hands its clip to the sound service whenever the component is enabled.
 */
#include "sdk/Scripts/UI/PlayAudioOnEnable.h"

#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::UI {

void PlayAudioOnEnable::OnEnable() { SoundEffects::PlayClip(clip.Get()); }

} // namespace VantorSDK::Scripts::UI
