#pragma once
// The developer displays of the level scene: the frame counter and the block-spawn randomiser's state,
// shown only where remote configuration switches "enable_level_changer" on (never in the development
// configuration), and the toggle that stores the randomiser's switch.
//
// Each display, when enabled, waits frame by frame for remote configuration and the backend connection,
// at most REMOTE_CONFIG_TIMEOUT seconds of game time; on a time-out it warns and decides by the key's
// current value (off while there is no configuration).
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Toggle.h"
#include "runtime/TypeName.h"

#include <string>

namespace Tessary::Scripts::GameGUI::Developer {

class RemoteConfigDisplay : public engine::Component {
public:
    static constexpr float REMOTE_CONFIG_TIMEOUT = 3.0f;
    void OnEnable() override;

protected:
    // The log lines' owner ("FPSCounter").
    virtual std::string Owner() const = 0;
    // Called once the wait is over, with the switch's value.
    virtual void Show(bool enabled) = 0;

private:
    static engine::Routine WaitForConfig(engine::Ref<RemoteConfigDisplay> self);
};

class FPSCounter : public RemoteConfigDisplay {
public:
    static constexpr int kTargetFrameRate = 60;
    engine::Ref<engine::TextLabel> FPSText;
    engine::Ref<engine::GameObject> FPSObject;
    // Seconds (unscaled) between two writes of the rate.
    float _hudRefreshRate = 1;
    float _timer = 0;

    void Start() override;
    void Update() override;

protected:
    std::string Owner() const override { return "FPSCounter"; }
    void Show(bool enabled) override;
};

class RandomizeUI : public RemoteConfigDisplay {
public:
    engine::Ref<engine::TextLabel> status;
    engine::Ref<engine::GameObject> textObject;

    // "ON" for 1, "OFF" for 0, "NULL" for any other value.
    static std::string StateText(int value);
    void Update() override;

protected:
    std::string Owner() const override { return "RandomizeUI"; }
    void Show(bool enabled) override;

private:
    bool _shown = false;
};

class ToggleBlockSpawn : public engine::Component {
public:
    static constexpr const char* togglePref = "randomizeBlockSpawn";
    engine::Ref<engine::Toggle> toggleOn;

    void OnEnable() override;
    void OnDisable() override;
    void OnToggle(bool on);

private:
    engine::Ref<engine::Toggle> _listening;
};

} // namespace Tessary::Scripts::GameGUI::Developer

RT_TYPE_NAME(Tessary::Scripts::GameGUI::Developer::RemoteConfigDisplay, "Tessary.Scripts.GameGUI.Developer.RemoteConfigDisplay")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::Developer::FPSCounter, "Tessary.Scripts.GameGUI.Developer.FPSCounter")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::Developer::RandomizeUI, "Tessary.Scripts.GameGUI.Developer.RandomizeUI")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::Developer::ToggleBlockSpawn, "Tessary.Scripts.GameGUI.Developer.ToggleBlockSpawn")
