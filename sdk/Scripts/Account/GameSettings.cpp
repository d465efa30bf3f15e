/*
 * Carries the music and effects switches between stored settings, audio sources and toggles.
 * Waking copies the stored state onto the sources and toggles; from OnEnable to OnDisable a
 * toggle's change runs the other way, into the store and the volume, and ends with a click. The
 * music level lives in the player preferences under kMusic, the effects state in SoundEffects.
 */
#include "sdk/Scripts/Account/GameSettings.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <string>

namespace VantorSDK::Scripts::Account {

using UI::SoundEffects;

namespace {
constexpr const char* kMusic = Constants::Prefs::MUSIC_PREFS_KEY;

// OnDisable builds a new delegate rather than keeping the old one, and its lambda is a new object
// each time, so the match rests on settings and key. Both places must use the same key: 1 for
// music, 2 for effects.
rt::Delegate<bool> Listener(GameSettings* settings, void (GameSettings::*pressed)(bool), std::uintptr_t key,
                            const char* name) {
    return rt::Delegate<bool>::WithKey(settings, key, [settings, pressed](bool on) { (settings->*pressed)(on); }, name);
}
} // namespace

void GameSettings::InitSound() {
    engine::Console::Log("GameSettings: InitSound()", this);
    // An absent value reads as 1, and a level other than 0 counts as on: a stored 5 gives volume
    // 1.0 and a set toggle.
    const int level = engine::PlayerPrefs::GetInt(kMusic, 1);
    if (music) music->SetVolume(level != 0 ? 1.0f : 0.0f);
    if (sound) sound->SetVolume(static_cast<float>(SoundEffects::VolumeLevel()));
    if (musicToggle) musicToggle->SetIsOn(level != 0);
    if (effectsToggle) effectsToggle->SetIsOn(!SoundEffects::IsMuted());
    engine::Console::Log("GameSettings: Music level is " + std::to_string(level), this);
    engine::Console::Log("GameSettings: Sound level is " + std::to_string(SoundEffects::VolumeLevel()), this);
    // Writes the default back, so after the first wake the key exists.
    engine::PlayerPrefs::SetInt(kMusic, level);
    engine::PlayerPrefs::Save();
}

void GameSettings::Start() {
    // Prefers the interface sounds' own source; without one, the source set in the editor stays.
    if (auto* effects = SoundEffects::Instance())
        if (auto* source = effects->gameObject()->GetComponent<engine::AudioSource>()) sound = source;
}

void GameSettings::OnEnable() {
    if (musicToggle) musicToggle->onValueChanged += Listener(this, &GameSettings::OnMusicButtonPressed, 1, "OnMusicButtonPressed");
    if (effectsToggle)
        effectsToggle->onValueChanged += Listener(this, &GameSettings::OnEffectsButtonPressed, 2, "OnEffectsButtonPressed");
}

void GameSettings::OnDisable() {
    if (musicToggle) musicToggle->onValueChanged -= Listener(this, &GameSettings::OnMusicButtonPressed, 1, "OnMusicButtonPressed");
    if (effectsToggle)
        effectsToggle->onValueChanged -= Listener(this, &GameSettings::OnEffectsButtonPressed, 2, "OnEffectsButtonPressed");
}

void GameSettings::PlaySwitch() {
    if (auto* effects = SoundEffects::Instance()) effects->PlaySound(effects->uiSwitch.Get());
}

void GameSettings::OnMusicButtonPressed(bool on) {
    engine::Console::Log("SoundHandler: OnMusicButtonPressed()", this);
    engine::PlayerPrefs::SetInt(kMusic, on ? 1 : 0);
    engine::PlayerPrefs::Save();
    if (music) music->SetVolume(on ? 1.0f : 0.0f);
    PlaySwitch();
}

void GameSettings::OnEffectsButtonPressed(bool on) {
    engine::Console::Log("SoundHandler: OnSoundButtonPressed()", this);
    // Must precede the volume line, which reads the level this call changes: switched off, it
    // becomes 0.
    SoundEffects::SetSoundEnabled(on);
    if (sound) sound->SetVolume(static_cast<float>(SoundEffects::VolumeLevel()));
    PlaySwitch();
}

} // namespace VantorSDK::Scripts::Account
