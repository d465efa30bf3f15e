#include "sdk/Scripts/UI/SoundHandler.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioSource.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/UI/SoundEffects.h"

namespace VantorSDK::Scripts::UI {

namespace {
constexpr const char* kMusic = ::Constants::Prefs::MUSIC_PREFS_KEY;

void SetVolume(const engine::Ref<engine::GameObject>& carrier, float volume) {
    if (!carrier) return;
    if (auto* source = carrier->GetComponent<engine::AudioSource>()) source->SetVolume(volume);
}

void Show(const engine::Ref<engine::GameObject>& indicator, bool shown) {
    if (indicator) indicator->SetActive(shown);
}

void Store(const char* key, int value) {
    engine::PlayerPrefs::SetInt(key, value);
    engine::PlayerPrefs::Save();
}
} // namespace

void SoundHandler::Awake() {
    int music = engine::PlayerPrefs::GetInt(kMusic, 1);
    SetVolume(Music, static_cast<float>(music));
    SetVolume(Sound, SoundEffects::IsNotMuted() ? 1.0f : 0.0f);
    // Only switched on here: the panel's indicators start hidden.
    if (music == 0) Show(MusicOff, true);
    if (SoundEffects::IsMuted()) Show(SoundOff, true);
    engine::Console::Log(rt::Format("SoundHandler: Music level is {0}", music));
    engine::Console::Log(rt::Format("SoundHandler: Sound level is {0}", SoundEffects::VolumeLevel()));
    Store(kMusic, music);
}

void SoundHandler::OnSoundButtonPressed() {
    if (SoundEffects::IsMuted()) SoundEffects::Unmute();
    else SoundEffects::Mute();
    UpdateSound();
}

void SoundHandler::UpdateSound() { Show(SoundOff, SoundEffects::IsMuted()); }

void SoundHandler::OnMusicButtonPressed() {
    // Any stored value other than 0 counts as on, so a press after it turns the music off; the stored
    // value, the indicator and the source's volume then agree.
    int old = engine::PlayerPrefs::GetInt(kMusic, 1);
    bool wasOn = old != 0;
    Store(kMusic, wasOn ? 0 : 1);
    Show(MusicOff, wasOn);
    SetVolume(Music, wasOn ? 0.0f : 1.0f);
}

void SoundHandler::OnVibrationButtonPressed() {
    Store(VIBRATION_PREFS_KEY, engine::PlayerPrefs::GetInt(VIBRATION_PREFS_KEY, 1) != 0 ? 0 : 1);
}

} // namespace VantorSDK::Scripts::UI
