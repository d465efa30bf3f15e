#pragma once
// The tutorials' small parts: a paged help popup, the finger's animators, and the icon that copies
// the highlighted booster's picture onto a step.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameGUI/Popups/Popup.h"
#include "runtime/TypeName.h"

#include <string>
#include <vector>

namespace Tessary::Scripts::GameGUI {

class TutorialGamePopup;

// Shows page i of its pages with Next and Back; Back is hidden on the first page, Next on the last.
class TutorialPopup : public Popup {
public:
    std::vector<engine::Ref<engine::GameObject>> tutorials;
    int i = 0;
    engine::Ref<engine::GameObject> next;
    engine::Ref<engine::GameObject> back;

    void Next();
    void Back();
    // Only page i shows, and the buttons that lead somewhere.
    void ShowPage();

    void OnEnable() override;
};

// Sets its animator's trigger at start, when one is named.
class FingerAnimation : public engine::Component {
public:
    std::string trigger;
    void Start() override;
};

// Switches its animator on at start.
class FingerTutorial : public engine::Component {
public:
    engine::Ref<engine::Animator> animator;
    void Start() override;
};

// Waits until its step has found the object it highlights, then shows that object's icon on itself.
class BoostTutorialIcon : public engine::Component {
public:
    engine::Ref<TutorialGamePopup> popup;
    engine::Ref<engine::Image> image;
    void Start() override;

private:
    engine::Routine WaitForHighlight();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::TutorialPopup, "Tessary.Scripts.GameGUI.TutorialPopup")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::FingerAnimation, "Tessary.Scripts.GameGUI.FingerAnimation")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::FingerTutorial, "Tessary.Scripts.GameGUI.FingerTutorial")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::BoostTutorialIcon, "Tessary.Scripts.GameGUI.BoostTutorialIcon")
