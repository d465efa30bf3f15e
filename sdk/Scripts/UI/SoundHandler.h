#pragma once
// The sound, music and vibration buttons of a settings panel. Interface sounds go through the static
// mute switch of SoundEffects; the music and vibration switches are the integer preferences "Music"
// and "Vibration" (1 on, absent counts as on). The indicators show what is off.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::UI {

class SoundHandler : public engine::Component {
public:
    static constexpr const char* VIBRATION_PREFS_KEY = "Vibration";

    // Editor-set: the indicators shown when sound or music is off, and the objects carrying the
    // music and sound audio sources this panel controls (each may be missing).
    engine::Ref<engine::GameObject> SoundOff;
    engine::Ref<engine::GameObject> MusicOff;
    engine::Ref<engine::GameObject> Music;
    engine::Ref<engine::GameObject> Sound;

    void Awake() override;

    void OnSoundButtonPressed();
    void OnMusicButtonPressed();
    void OnVibrationButtonPressed();
    // Shows the sound-off indicator exactly when interface sounds are muted.
    void UpdateSound();
};

} // namespace VantorSDK::Scripts::UI

RT_TYPE_NAME(VantorSDK::Scripts::UI::SoundHandler, "VantorSDK.Scripts.UI.SoundHandler")
