#pragma once
// The game's sound service: one for the whole run (kept across scenes; a later copy removes its object),
// reached through Instance. It plays the current profile's clips on two audio sources (the second for
// sounds that must not be lost among the others) and keeps the mixer's "soundVolume" and "musicVolume"
// in step with the stored switches "Sound" and "Music".
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "game/Scripts/Sound/SoundProfile.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::Sound {

class SoundBase : public engine::Component, public SoundProfile {
public:
    static constexpr const char* kSoundVolume = "soundVolume";
    static constexpr const char* kMusicVolume = "musicVolume";
    static constexpr float kOn = 0;
    static constexpr float kOff = -80;
    // The stored switches (1 on, 0 off); the settings toggles write them.
    static constexpr const char* kSoundSwitch = "Sound";
    static constexpr const char* kMusicSwitch = "Music";

    static SoundBase* Instance();

    std::vector<SoundProfile> soundProfiles;
    Clip cash;
    engine::Ref<engine::AudioSource> _soundAudioSource;
    engine::Ref<engine::AudioSource> _prioritySoundAudioSource;
    engine::Ref<engine::AudioMixer> audioMixer;
    engine::Ref<engine::AudioMixer> audioMixerMusic;
    // Clips now playing through PlayLimitSound.
    std::vector<Clip> clipsPlaying;

    // Takes the table's profiles, its first profile's clips and the cash clip.
    void LoadProfiles(const SoundProfiles& table);
    // Copies a profile's clips in (its profile name too).
    void UseProfile(const SoundProfile& profile);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Each plays the clip once at volume 1; a missing clip or source does nothing.
    void PlayOneShot(engine::AudioClip* clip);
    void PlayOneShotPriority(engine::AudioClip* clip);
    // Plays the clip unless it is still playing through here: it counts as playing for its length.
    void PlayLimitSound(engine::AudioClip* clip);
    void PlaySoundsRandom(const std::vector<Clip>& clips);
    void MuteMusic(bool mute);
    // Plays an item's own audio source (its clip, as set on it), with the service's log line; nothing
    // without a source or clip.
    static void PlaySource(engine::AudioSource* source);

    // The stored switch's mixer value: on (0 dB) for 1, off (-80 dB) otherwise. An absent switch counts
    // as on, as the settings toggles show it.
    static float VolumeOf(const char* switchKey);
    // Sets a mixer parameter on both mixers (each keeps the parameters it exposes).
    void SetMixer(const char* parameter, float decibels);

private:
    static engine::Routine ForgetAfter(engine::Ref<SoundBase> self, Clip clip, float seconds);
};

} // namespace Tessary::Scripts::Sound

RT_TYPE_NAME(Tessary::Scripts::Sound::SoundBase, "Tessary.Scripts.Sound.SoundBase")
