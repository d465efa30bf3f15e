#pragma once
// The settings panel's music and sound-effect switches. The music switch is the stored "Music" (1 on,
// 0 off, absent on) and sets the music source's volume; the effects switch is the interface sounds'
// mute flag. The switches are set from the stored values when the panel is made, before it listens to
// them, so setting them plays and stores nothing.
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Toggle.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Account {

class GameSettings : public engine::Component {
public:
    // Editor fields.
    engine::Ref<engine::AudioSource> sound;
    engine::Ref<engine::AudioSource> music;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> effectsToggle;

    void OnMusicButtonPressed(bool on);
    void OnEffectsButtonPressed(bool on);

    void Awake() override { InitSound(); }
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitSound();
    static void PlaySwitch();
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::GameSettings, "VantorSDK.Scripts.Account.GameSettings")
