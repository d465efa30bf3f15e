/*
 * Steps through a song list in a circle and hands profile changes to the sound service, which
 * holds the profiles.
 */
#include "game/Scripts/Sound/MusicRotator.h"

namespace Tessary::Scripts::Sound {

void MusicRotator::NextBackgroundMusic() {
    if (music.empty() || !musicSource) return;
    // Wraps at the end: with 3 songs, -1 goes to 0 and 2 goes back to 0. The check above keeps the
    // divisor from being 0.
    pointer = (pointer + 1) % static_cast<int>(music.size());
    engine::AudioClip* clip = music[static_cast<size_t>(pointer)].Get();
    musicSource->SetClip(clip);
    musicSource->Play();
    if (musicTitle) musicTitle->SetText("Song name: " + (clip ? clip->name() : std::string()));
}

bool MusicRotator::SwitchSoundProfile(int profileIndex) {
    SoundBase* service = soundBase ? soundBase.Get() : SoundBase::Instance();
    // The range is checked before the cast to size_t, which would turn -1 into a huge index.
    if (!service || profileIndex < 0 || profileIndex >= static_cast<int>(service->soundProfiles.size())) return false;
    service->UseProfile(service->soundProfiles[static_cast<size_t>(profileIndex)]);
    return true;
}

} // namespace Tessary::Scripts::Sound
