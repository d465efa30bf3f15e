#pragma once
// The interface-sound service: one per scene that plays interface sounds, on the audio source of its
// own object, reached through Instance after checking that one exists. The mute switch is static and
// persisted in the integer preference "Sound" (1 on, 0 muted, absent counts as on): it works without a
// service, and every new service starts in the stored state. Muting lowers the source's volume, so a
// clip played while muted still starts, inaudibly.
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <vector>

namespace VantorSDK::Scripts::UI {

class SoundEffects : public General::SingleInstance<SoundEffects> {
public:
    using AudioClip = engine::AudioClip;

    static constexpr const char* SOUND_EFFECTS_PREFS_KEY = "Sound";
    // Seconds of game time in which a clip plays at most once through PlayLimitSound.
    static constexpr float kLimitSeconds = 0.1f;

    // Editor-set clips.
    engine::Ref<AudioClip> playButton;
    engine::Ref<AudioClip> cashOutButton;
    engine::Ref<AudioClip> moreGamesButton;
    engine::Ref<AudioClip> surveyButton;
    engine::Ref<AudioClip> onCashOut;
    engine::Ref<AudioClip> onCashOutComplete;
    engine::Ref<AudioClip> uiButton1; // the general click
    engine::Ref<AudioClip> uiButton3;
    engine::Ref<AudioClip> uiButton4;
    engine::Ref<AudioClip> uiButton6;
    engine::Ref<AudioClip> uiButton7;
    engine::Ref<AudioClip> uiError;
    engine::Ref<AudioClip> uiAlert; // an alert panel appearing
    engine::Ref<AudioClip> pageSwitch;
    engine::Ref<AudioClip> uiSwitch;
    engine::Ref<AudioClip> gameRewardPanelAppear;
    engine::Ref<AudioClip> tick;
    engine::Ref<AudioClip> applyMultiplier;
    engine::Ref<AudioClip> confettiExplosion;
    engine::Ref<AudioClip> partyPowerPanelAppear;
    engine::Ref<AudioClip> partyPowerExplosion;
    engine::Ref<AudioClip> rewardTickMultiple;

    // Plays the clip once over whatever plays; nothing without an audio source. Ignores the mute state.
    void PlaySound(AudioClip* clip);
    // Stops whatever the source plays, then plays the clip once.
    void PlaySingleSound(AudioClip* clip);
    // One clip of the list, picked uniformly at random; nothing for an empty list.
    void PlaySoundsRandom(const std::vector<AudioClip*>& clips);
    // Plays the clip unless it started through here within the last kLimitSeconds of game time.
    void PlayLimitSound(AudioClip* clip);
    void PlayTestClip();

    static void Mute();
    // Also brings the engine's listener volume back to 1.
    static void Unmute();
    static void SetMuted(bool shouldMute);
    // SetEnabled of the component itself switches the component; this one switches the sound.
    static void SetSoundEnabled(bool isEnabled);
    static void ToggleMuted();
    static bool IsMuted();
    static bool IsNotMuted() { return !IsMuted(); }
    // 1 when not muted, 0 when muted.
    static int VolumeLevel() { return IsMuted() ? 0 : 1; }
    // Plays through the scene's service, whatever the mute state; errors for a missing clip or service.
    static void PlayClip(AudioClip* clip);

    engine::AudioSource* audioSource() const { return _audioSource.Get(); }

    void Awake() override;

private:
    static engine::Routine ForgetAfterLimit(engine::Ref<SoundEffects> self, engine::Ref<AudioClip> clip);

    std::vector<engine::Ref<AudioClip>> _clipsPlaying;
    engine::Ref<engine::AudioSource> _audioSource;
    bool _isMuted = false;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SoundEffects, "VantorSDK.Scripts.UI.SoundEffects")
