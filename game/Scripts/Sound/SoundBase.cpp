/*
 * Registers one service in Awake, then in Start turns the stored switches into mixer volumes.
 * LoadProfiles and UseProfile copy a profile over the service's own SoundProfile part, so callers
 * read the current sounds as plain members. The one-shot methods all end in the local Play, which
 * logs the clip and skips a missing clip or source. PlayLimitSound adds a list of busy clips, from
 * which a coroutine takes each clip after its length.
 */
#include "game/Scripts/Sound/SoundBase.h"

#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/RunStatic.h"
#include "engine/YieldInstruction.h"
#include "runtime/Text.h"

#include <algorithm>

namespace Tessary::Scripts::Sound {

namespace {
engine::RunStatic<engine::Ref<SoundBase>> current;

void Play(engine::AudioSource* source, engine::AudioClip* clip) {
    if (!source || !clip) return;
    engine::Console::Log("SoundBase: Playing " + clip->name());
    source->PlayOneShot(clip, 1.0f);
}
} // namespace

SoundBase* SoundBase::Instance() { return current->Get(); }

void SoundBase::PlaySource(engine::AudioSource* source) {
    if (!source || !source->clip()) return;
    engine::Console::Log("SoundBase: Playing " + source->clip()->name());
    source->Play();
}

void SoundBase::LoadProfiles(const SoundProfiles& table) {
    soundProfiles = table.profiles;
    // A table without profiles leaves the current clips as they are.
    if (!soundProfiles.empty()) UseProfile(soundProfiles.front());
    cash = table.cash;
}

// The cast limits the assignment to the SoundProfile part: sources, mixers and soundProfiles stay.
// The copy is whole, so a sound the new profile leaves out becomes empty and does not keep the old
// clip.
void SoundBase::UseProfile(const SoundProfile& profile) { static_cast<SoundProfile&>(*this) = profile; }

void SoundBase::Awake() {
    if (auto* first = current->Get(); first && first != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    *current = this;
    engine::Object::DontDestroyOnLoad(gameObject());
}

void SoundBase::OnDestroy() {
    // A later copy being destroyed is not the registered service, so it must leave the reference
    // to the surviving one alone.
    if (current->Get() == this) *current = nullptr;
}

float SoundBase::VolumeOf(const char* switchKey) {
    return engine::PlayerPrefs::GetInt(switchKey, 1) == 1 ? kOn : kOff;
}

void SoundBase::Start() {
    const float sound = VolumeOf(kSoundSwitch), music = VolumeOf(kMusicSwitch);
    engine::PlayerPrefs::SetFloat(kSoundVolume, sound);
    engine::PlayerPrefs::SetFloat(kMusicVolume, music);
    engine::PlayerPrefs::Save();
    SetMixer(kSoundVolume, sound);
    SetMixer(kMusicVolume, music);
    engine::Console::Log(rt::Format("SoundBase: soundVolume = {0}, musicVolume = {1}", sound, music));
}

void SoundBase::SetMixer(const char* parameter, float decibels) {
    if (audioMixer) audioMixer->SetFloat(parameter, decibels);
    // Both references may name one mixer, which is then set once.
    if (audioMixerMusic && audioMixerMusic != audioMixer) audioMixerMusic->SetFloat(parameter, decibels);
}

void SoundBase::PlayOneShot(engine::AudioClip* clip) { Play(_soundAudioSource.Get(), clip); }

void SoundBase::PlayOneShotPriority(engine::AudioClip* clip) { Play(_prioritySoundAudioSource.Get(), clip); }

void SoundBase::PlayLimitSound(engine::AudioClip* clip) {
    if (!clip) return;
    if (std::any_of(clipsPlaying.begin(), clipsPlaying.end(), [clip](const Clip& c) { return c.Get() == clip; })) return;
    clipsPlaying.emplace_back(clip);
    PlayOneShot(clip);
    StartCoroutine(ForgetAfter(engine::Ref<SoundBase>(this), Clip(clip), clip->length()));
}

// Static, with its arguments by value, so they live in the coroutine's frame across the wait. It
// removes one entry, after which PlayLimitSound accepts the clip again.
engine::Routine SoundBase::ForgetAfter(engine::Ref<SoundBase> self, Clip clip, float seconds) {
    co_yield engine::WaitForSeconds(seconds);
    auto& playing = self->clipsPlaying;
    auto it = std::find_if(playing.begin(), playing.end(), [&clip](const Clip& c) { return c.Get() == clip.Get(); });
    if (it != playing.end()) playing.erase(it);
}

void SoundBase::PlaySoundsRandom(const std::vector<Clip>& clips) {
    if (clips.empty()) return;
    PlayOneShot(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))].Get());
}

// Changes the mixer alone. The stored switch and volume stay, so the next Start goes by the switch
// again.
void SoundBase::MuteMusic(bool mute) { SetMixer(kMusicVolume, mute ? kOff : kOn); }

} // namespace Tessary::Scripts::Sound
