#pragma once
// The tutorial's mascot, one per scene (a second one destroys itself): shown while a step talks, it
// talks and claps through its animator's triggers "Talk" and "Clap", and goes away 1.2 s after it is
// asked to hide.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

namespace Tessary::Scripts::GameGUI {

class PolarisTutorialManager : public engine::Component {
public:
    static constexpr float kHideDelay = 1.2f;

    static PolarisTutorialManager* Instance() { return _instance->Get(); }

    engine::Ref<engine::Animator> polarisAnim;
    engine::Ref<engine::GameObject> polarisObject;
    bool TutorialActive = false;
    bool hidePolaris = false;

    // Each resets both triggers and sets its own.
    void Talk();
    void Clap();
    // Shows or hides the mascot's object.
    void SetActiveState(bool active);
    // After 1.2 s: the log line "TutorialGamePopup: Finished animation", then the mascot is hidden.
    void HidePolaris();

    void Awake() override;

private:
    static inline engine::RunStatic<engine::Ref<PolarisTutorialManager>> _instance;
};

// The mascot's landing animation.
class PolarisAnimationManager : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    // Sets the trigger "Landing".
    void ActivateLanding();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::PolarisTutorialManager, "Tessary.Scripts.GameGUI.PolarisTutorialManager")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::PolarisAnimationManager, "Tessary.Scripts.GameGUI.PolarisAnimationManager")
