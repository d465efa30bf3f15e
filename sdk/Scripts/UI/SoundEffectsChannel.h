#pragma once
// An event-channel asset that carries an interface sound: configuration assets play clips through it
// without a scene reference. Raising it plays the clip through the scene's sound service unless
// interface sounds are muted; it notifies no subscriber.
#include "SharedSDK/Scripts/Framework/T1EventChannel.h"
#include "engine/audio/AudioClip.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Channels {

class SoundEffectsChannel : public SharedSDK::Scripts::Framework::T1EventChannel<engine::AudioClip*> {
public:
    void Raise(engine::AudioClip* clip) override;
    void PlaySound(engine::AudioClip* clip) { Publish(clip); }
    // The service's limited play, when not muted and a service exists.
    void PlayLimitSound(engine::AudioClip* clip);
};

} // namespace VantorSDK::Scripts::Channels

RT_TYPE_NAME(VantorSDK::Scripts::Channels::SoundEffectsChannel, "VantorSDK.Scripts.Channels.SoundEffectsChannel")
