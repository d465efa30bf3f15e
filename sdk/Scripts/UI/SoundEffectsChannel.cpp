/*
 * Forwards clips to the sound service while sound is on; without a service, Raise logs an error
 * and PlayLimitSound quietly does nothing.
 */
#include "sdk/Scripts/UI/SoundEffectsChannel.h"

#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::Channels {

using UI::SoundEffects;

void SoundEffectsChannel::Raise(engine::AudioClip* clip) {
    if (!SoundEffects::IsMuted()) SoundEffects::PlayClip(clip);
}

void SoundEffectsChannel::PlayLimitSound(engine::AudioClip* clip) {
    if (SoundEffects::IsMuted()) return;
    if (auto* service = SoundEffects::Instance()) service->PlayLimitSound(clip);
}

} // namespace VantorSDK::Scripts::Channels
