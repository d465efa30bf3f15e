#pragma once
// The interface-sound service: one per scene that plays interface sounds, reached through Instance
// after checking IsCreated. The engine has no audio sources yet, so a clip is its name and playing it
// only records it; nothing is heard in a headless run.
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::UI {

class SoundEffects : public General::SingleInstance<SoundEffects> {
public:
    using AudioClip = std::string;

    // Editor-set clips.
    AudioClip uiButton1; // the general click
    AudioClip uiAlert;   // an alert panel appearing

    // Plays the clip once; nothing for an empty clip.
    void PlaySound(const AudioClip& clip);

    // What was played, in order.
    const std::vector<AudioClip>& PlayedClips() const { return _played; }

private:
    std::vector<AudioClip> _played;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SoundEffects, "VantorSDK.Scripts.UI.SoundEffects")
