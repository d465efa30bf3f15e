#pragma once
// The background-music rotator of the demo scenes: each call plays the next song of its list (showing
// "Song name: " and the clip's name) and a profile switch copies another sound profile into the sound
// service.
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Sound/SoundBase.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/Singleton.h"

#include <vector>

namespace Tessary::Scripts::Sound {

class MusicRotator : public VantorSDK::Scripts::General::Singleton<MusicRotator> {
public:
    std::vector<engine::Ref<engine::AudioClip>> music;
    // The scene's sound service when unset.
    engine::Ref<SoundBase> soundBase;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::TextLabel> musicTitle;
    // Editor data: the object holding the demo's profile choices. The rotator does not read it; the
    // profiles are the sound service's.
    engine::Ref<engine::GameObject> soundProfileContainer;
    // The song now playing; -1 before the first.
    int pointer = -1;

    void NextBackgroundMusic();
    // False (nothing changed) for a profile the service does not have.
    bool SwitchSoundProfile(int profileIndex);
};

} // namespace Tessary::Scripts::Sound

RT_TYPE_NAME(Tessary::Scripts::Sound::MusicRotator, "Tessary.Scripts.Sound.MusicRotator")
