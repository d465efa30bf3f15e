#pragma once
// A settings toggle for the music or the sound effects (exactly one of the two is ticked). It shows the
// stored switch when enabled and, on a change, stores the switch and its mixer volume (0 dB on, -80 dB
// off), saves, and sets the mixer; the effects toggle also mutes the interface sounds and the SDK's own
// audio source with the effects. Its image is drawn at alpha 0.3 while off.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::Sound {

class SoundMute : public engine::Component {
public:
    static constexpr const char* MUSIC_PREF_KEY = "musicVolume";
    static constexpr const char* SOUND_PREF_KEY = "soundVolume";
    static constexpr float kOffAlpha = 0.3f;

    // The sound service's mixer when unset.
    engine::Ref<engine::AudioMixer> audioMixer;
    bool SoundEffect = false;
    bool Music = false;
    engine::Ref<engine::AudioSource> vantorAudioSource;
    engine::Ref<engine::Graphic> canvasRenderer;

    void OnEnable() override;
    void OnDisable() override;

    void AdjustSoundFX(engine::Toggle* toggle);
    void SetSoundFX(int on);
    void AdjustMusic(engine::Toggle* toggle);
    void SetMusic(int on);
    void OnToggleChanged(bool on);

private:
    engine::AudioMixer* Mixer() const;
    void ShowOn(bool on);
    engine::Ref<engine::Toggle> _listening;
};

// Re-applies the SDK's interface-sound mute state when the level scene starts.
class GameSoundHandler : public engine::Component {
public:
    void Start() override;
};

// Plays its object's audio source delay seconds after it is enabled.
class PlayDelaySound : public engine::Component {
public:
    float delay = 0;
    void OnEnable() override;

private:
    engine::Routine PlayLater(engine::Ref<PlayDelaySound> self);
};

} // namespace Tessary::Scripts::Sound

RT_TYPE_NAME(Tessary::Scripts::Sound::SoundMute, "Tessary.Scripts.Sound.SoundMute")
RT_TYPE_NAME(Tessary::Scripts::Sound::GameSoundHandler, "Tessary.Scripts.Sound.GameSoundHandler")
RT_TYPE_NAME(Tessary::Scripts::Sound::PlayDelaySound, "Tessary.Scripts.Sound.PlayDelaySound")
