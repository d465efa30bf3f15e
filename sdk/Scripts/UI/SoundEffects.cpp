/*
 * Plays interface clips on the service's own audio source and keeps a mute switch both as a stored
 * preference and as a flag on the current instance. The play methods go straight to the source and
 * never ask about muting, because Mute and Unmute act on the source's volume instead. Limited
 * plays pass through a list of held clips, and a coroutine started with each play later removes
 * its entry.
 */
#include "sdk/Scripts/UI/SoundEffects.h"

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "runtime/Text.h"

#include <algorithm>

namespace VantorSDK::Scripts::UI {

namespace {
std::string ClipName(const engine::AudioClip* clip) { return clip ? clip->name() : std::string(); }

void StoreSound(int value) {
    engine::PlayerPrefs::SetInt(SoundEffects::SOUND_EFFECTS_PREFS_KEY, value);
    engine::PlayerPrefs::Save();
}
} // namespace

void SoundEffects::Awake() {
    SingleInstance<SoundEffects>::Awake();
    // The source is looked up before the stored state is applied, because Mute and Unmute set the
    // volume through it.
    _audioSource = GetComponent<engine::AudioSource>();
    // Every scene's service starts in the stored state and stores it back.
    if (engine::PlayerPrefs::GetInt(SOUND_EFFECTS_PREFS_KEY, 1) == 1) Unmute();
    else Mute();
}

void SoundEffects::PlaySound(AudioClip* clip) {
    engine::Console::Log(rt::Format("SoundEffects: Playing {0}", ClipName(clip)));
    if (_audioSource) _audioSource->PlayOneShot(clip);
}

void SoundEffects::PlaySingleSound(AudioClip* clip) {
    engine::Console::Log(rt::Format("SoundEffects: Playing single sound {0}", ClipName(clip)));
    if (!_audioSource) return;
    _audioSource->Stop();
    _audioSource->PlayOneShot(clip);
}

// The clip plays on the service that Instance() returns, which need not be the object this is
// called on.
void SoundEffects::PlaySoundsRandom(const std::vector<AudioClip*>& clips) {
    auto* service = Instance();
    if (!service || clips.empty()) return;
    service->PlaySound(clips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())))]);
}

void SoundEffects::PlayLimitSound(AudioClip* clip) {
    auto playing = std::find_if(_clipsPlaying.begin(), _clipsPlaying.end(),
                                [clip](const engine::Ref<AudioClip>& c) { return c.Get() == clip; });
    // A held clip's request is dropped, neither queued nor allowed to lengthen the hold that is
    // already running.
    if (playing != _clipsPlaying.end()) return;
    _clipsPlaying.emplace_back(clip);
    PlaySound(clip);
    StartCoroutine(ForgetAfterLimit(engine::Ref<SoundEffects>(this), engine::Ref<AudioClip>(clip)));
}

// Erasing one entry is enough to release the clip, since PlayLimitSound adds a clip only when it
// is not in the list yet.
engine::Routine SoundEffects::ForgetAfterLimit(engine::Ref<SoundEffects> self, engine::Ref<AudioClip> clip) {
    co_yield engine::WaitForSeconds(kLimitSeconds);
    auto& playing = self->_clipsPlaying;
    auto it = std::find_if(playing.begin(), playing.end(),
                           [&clip](const engine::Ref<AudioClip>& c) { return c.Get() == clip.Get(); });
    if (it != playing.end()) playing.erase(it);
}

void SoundEffects::PlayTestClip() {
    engine::Console::Log("playing test clip");
    PlayLimitSound(playButton.Get());
}

void SoundEffects::Mute() {
    StoreSound(0);
    if (auto* service = Instance()) {
        if (service->_audioSource) service->_audioSource->SetVolume(0);
        service->_isMuted = true;
    }
}

void SoundEffects::Unmute() {
    StoreSound(1);
    if (auto* service = Instance()) {
        if (service->_audioSource) service->_audioSource->SetVolume(1);
        engine::AudioListener::SetVolume(1);
        service->_isMuted = false;
    }
}

void SoundEffects::SetMuted(bool shouldMute) {
    if (shouldMute) Mute();
    else Unmute();
}

void SoundEffects::SetSoundEnabled(bool isEnabled) { SetMuted(!isEnabled); }

void SoundEffects::ToggleMuted() { SetMuted(!IsMuted()); }

// The instance's flag answers when there is a service, otherwise the preference does. Only a
// stored 1 or no value counts as on, so a stored 2 reads as muted.
bool SoundEffects::IsMuted() {
    if (auto* service = Instance()) return service->_isMuted;
    return engine::PlayerPrefs::GetInt(SOUND_EFFECTS_PREFS_KEY, 1) != 1;
}

void SoundEffects::PlayClip(AudioClip* clip) {
    if (!clip) {
        engine::Console::LogError("cannot play a null AudioClip");
        return;
    }
    if (auto* service = Instance()) {
        service->PlaySound(clip);
        return;
    }
    engine::Console::LogError("No SoundEffects instance is created; cannot play '" + clip->name() + "'");
}

} // namespace VantorSDK::Scripts::UI
