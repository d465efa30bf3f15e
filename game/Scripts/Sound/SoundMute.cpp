/*
 * Ties a toggle to one stored audio switch. OnEnable shows the stored state and then subscribes; a
 * change runs through OnToggleChanged to SetMusic or SetSoundFX, which store the volume, set the
 * mixer and dim the image. OnDisable unsubscribes through _listening, the toggle that OnEnable
 * remembered. Two small components follow: one applies the interface sounds' mute state at start,
 * the other plays a source after a delay.
 */
#include "game/Scripts/Sound/SoundMute.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/YieldInstruction.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace Tessary::Scripts::Sound {

using VantorSDK::Scripts::UI::SoundEffects;

void SoundMute::OnEnable() {
    // With both types or neither ticked, OnEnable returns before subscribing, so _listening stays
    // null and changes of the toggle have no effect here.
    if (Music && SoundEffect) {
        engine::Console::Log("SoundMute: Only check one type.");
        return;
    }
    if (!Music && !SoundEffect) {
        engine::Console::Log("SoundMute: Please check the type of audio.");
        return;
    }
    auto* toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    const bool on = Music ? engine::PlayerPrefs::GetInt(SoundBase::kMusicSwitch, 1) == 1 : SoundEffects::IsNotMuted();
    // The state is set without notifying and before subscribing, so merely showing it does not
    // write it back to the preferences.
    toggle->SetIsOnWithoutNotify(on);
    ShowOn(on);
    toggle->onValueChanged += rt::Delegate<bool>::Member<&SoundMute::OnToggleChanged>(this);
    _listening = toggle;
}

void SoundMute::OnDisable() {
    if (_listening) _listening->onValueChanged -= rt::Delegate<bool>::Member<&SoundMute::OnToggleChanged>(this);
    _listening = nullptr;
}

// The passed value is ignored; the Adjust methods read isOn from the toggle itself.
void SoundMute::OnToggleChanged(bool) {
    if (Music) AdjustMusic(_listening.Get());
    else AdjustSoundFX(_listening.Get());
}

void SoundMute::AdjustMusic(engine::Toggle* toggle) {
    if (toggle) SetMusic(toggle->isOn() ? 1 : 0);
}

// Any value other than 0 counts as on and is stored as 1, the one value that SoundBase::VolumeOf
// takes as on.
void SoundMute::SetMusic(int on) {
    const float volume = on ? SoundBase::kOn : SoundBase::kOff;
    engine::PlayerPrefs::SetFloat(MUSIC_PREF_KEY, volume);
    engine::PlayerPrefs::SetInt(SoundBase::kMusicSwitch, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    if (auto* mixer = Mixer()) mixer->SetFloat(MUSIC_PREF_KEY, volume);
    ShowOn(on != 0);
}

void SoundMute::AdjustSoundFX(engine::Toggle* toggle) {
    if (toggle) SetSoundFX(toggle->isOn() ? 1 : 0);
}

// Stores only the volume itself and leaves the switch to SoundEffects. Save follows those calls,
// so what they store is written out with it.
void SoundMute::SetSoundFX(int on) {
    const float volume = on ? SoundBase::kOn : SoundBase::kOff;
    engine::PlayerPrefs::SetFloat(SOUND_PREF_KEY, volume);
    if (on) SoundEffects::Unmute();
    else SoundEffects::Mute();
    if (vantorAudioSource) vantorAudioSource->mute = !on;
    engine::PlayerPrefs::Save();
    if (auto* mixer = Mixer()) mixer->SetFloat(SOUND_PREF_KEY, volume);
    ShowOn(on != 0);
}

// This component's own mixer comes first, then the service's. The result is null when there is
// neither, so callers check it.
engine::AudioMixer* SoundMute::Mixer() const {
    if (audioMixer) return audioMixer.Get();
    auto* service = SoundBase::Instance();
    return service ? service->audioMixer.Get() : nullptr;
}

void SoundMute::ShowOn(bool on) {
    if (!canvasRenderer) return;
    // Starts from the present colour so that only the alpha changes and the tint stays.
    engine::Color color = canvasRenderer->color();
    color.a = on ? 1.0f : kOffAlpha;
    canvasRenderer->SetColor(color);
}

void GameSoundHandler::Start() {
    if (SoundEffects::IsNotMuted()) SoundEffects::Unmute();
    else SoundEffects::Mute();
}

void PlayDelaySound::OnEnable() { StartCoroutine(PlayLater(engine::Ref<PlayDelaySound>(this))); }

engine::Routine PlayDelaySound::PlayLater(engine::Ref<PlayDelaySound> self) {
    co_yield engine::WaitForSeconds(delay);
    // The source is looked up after the wait, so the one present at that moment plays.
    if (auto* source = self->GetComponent<engine::AudioSource>()) source->Play();
}

} // namespace Tessary::Scripts::Sound
