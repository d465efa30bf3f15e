#pragma once
// Plays its clip through the scene's sound service each time its object is switched on.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/audio/AudioClip.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class PlayAudioOnEnable : public engine::Component {
public:
    engine::Ref<engine::AudioClip> clip; // editor-set

    // Without a service in the scene, an error line says so and nothing plays.
    void OnEnable() override;
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::PlayAudioOnEnable, "VantorSDK.Scripts.UI.PlayAudioOnEnable")
