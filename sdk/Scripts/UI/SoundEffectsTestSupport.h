#pragma once
// Test support: a sound service as a scene would set it up, and what its audio source played.
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "sdk/Scripts/UI/SoundEffects.h"

#include <string>
#include <vector>

namespace VantorSDK::Scripts::UI::testing {

// A service on its own object with an audio source; the general click is the clip "click", the alert
// clip "alert" and the play button's clip "play".
inline SoundEffects* AddSoundEffects(const char* objectName = "Sounds") {
    auto* object = engine::GameObject::Create(objectName);
    object->AddComponent<engine::AudioSource>();
    auto* sounds = object->AddComponent<SoundEffects>();
    sounds->uiButton1 = engine::AudioClip::Create("click");
    sounds->uiAlert = engine::AudioClip::Create("alert");
    sounds->playButton = engine::AudioClip::Create("play");
    return sounds;
}

// The names of the clips the service's source started, in order (stops left out).
inline std::vector<std::string> PlayedClips(const SoundEffects* sounds) {
    std::vector<std::string> names;
    if (!sounds || !sounds->audioSource()) return names;
    for (const auto& played : sounds->audioSource()->record())
        if (!played.stop) names.push_back(played.clip);
    return names;
}

} // namespace VantorSDK::Scripts::UI::testing
