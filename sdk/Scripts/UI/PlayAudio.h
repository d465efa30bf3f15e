#pragma once
// Plays its clip through the scene's sound service when asked (an editor-wired event calls PlaySound).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class PlayAudio : public engine::Component {
public:
    engine::Ref<engine::AudioClip> clip; // editor-set

    // Without a service in the scene, an error line says so and nothing plays.
    void PlaySound();
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::PlayAudio, "VantorSDK.Scripts.UI.PlayAudio")
