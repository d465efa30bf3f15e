#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::UI {

void SoundEffects::PlaySound(const AudioClip& clip) {
    if (!clip.empty()) _played.push_back(clip);
}

} // namespace VantorSDK::Scripts::UI
