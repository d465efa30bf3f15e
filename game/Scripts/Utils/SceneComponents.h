#pragma once
// Small components of the level scene: animator layer switching on state entry, the canvas scaler set to
// the screen, the audio-listener switch, a spinning element, the board's rim outline, and two that only
// keep their place in scenes (an obsolete play button, an empty event manager).
#include "engine/Component.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/StateMachineBehaviour.h"
#include "engine/Transform.h"
#include "runtime/TypeName.h"

#include <vector>

namespace Tessary::Scripts::LevelHandle {
class Field;
}

namespace Tessary::Scripts::Utils {

// On entering its state: each listed layer's weight becomes 1 (enable) or 0.
class ControlLayerBehaviour : public engine::StateMachineBehaviour {
public:
    struct LayerEnable {
        int layerID = 0;
        bool enable = true;
    };
    std::vector<LayerEnable> layers;
    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

// Sets its canvas scaler's reference resolution to the screen size at start.
class ScaleUI : public engine::Component {
public:
    void Start() override;
};

// At start disables either every audio listener on an object tagged "MainCamera"
// (turnOffMainCameraListener) or every other one, so that one kind hears the scene.
class AudioListenerSwitch : public engine::Component {
public:
    bool turnOffMainCameraListener = false;
    void Start() override;
};

// Turns around target about the view axis by speed degrees each physics step, slowing by 0.05 a step
// until it stands.
class ElementsSpin : public engine::Component {
public:
    static constexpr float kSlowing = 0.05f;
    engine::Ref<engine::Transform> target;
    float speed = 0;
    void FixedUpdate() override;
};

// Places outline3 under every playable square on the rim of the grid (first or last row or column).
class OutlineBorder : public engine::Component {
public:
    engine::Prefab outline3;
    // The outlines placed; one per rim square.
    int Place(int maxRows, int maxCols, const LevelHandle::Field* board) const;
};

// Kept for scenes that still hold it: it only says it is obsolete.
class PlayButtonSwitcher : public engine::Component {
public:
    void Start() override;
};

// Kept for scenes that still hold it; it does nothing.
class GameEventManager : public engine::Component {};

} // namespace Tessary::Scripts::Utils

RT_TYPE_NAME(Tessary::Scripts::Utils::ScaleUI, "Tessary.Scripts.Utils.ScaleUI")
RT_TYPE_NAME(Tessary::Scripts::Utils::AudioListenerSwitch, "Tessary.Scripts.Utils.AudioListenerSwitch")
RT_TYPE_NAME(Tessary::Scripts::Utils::ElementsSpin, "Tessary.Scripts.Utils.ElementsSpin")
RT_TYPE_NAME(Tessary::Scripts::Utils::OutlineBorder, "Tessary.Scripts.Utils.OutlineBorder")
RT_TYPE_NAME(Tessary::Scripts::Utils::PlayButtonSwitcher, "Tessary.Scripts.Utils.PlayButtonSwitcher")
RT_TYPE_NAME(Tessary::Scripts::Utils::GameEventManager, "Tessary.Scripts.Utils.GameEventManager")
