#pragma once
// The level scene's menus. A popup is either an object of the scene or a template the popup manager
// makes under itself when it is shown (the game scene's popups); either way it is destroyed 1 s after
// it begins to hide. Showing fades the background in (unless noFade), plays the animator trigger
// "show" ("fail" for a popup named "fail_menu") when the animator has it and runs AfterShowAnimation
// 1 s later. Hiding plays "hide"; the hide clip's event "OnHideEvent" runs the OnHide callbacks and
// destroys the object. A popup destroyed after its hide began but before that event (no hide clip, or
// one longer than the destroy delay) runs its callbacks then, once.
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/Coroutine.h"
#include "engine/Prefab.h"
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "engine/ui/Button.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"

#include <functional>
#include <string>
#include <vector>

namespace Tessary::Scripts::GameGUI {

class Popup : public engine::Component {
public:
    static constexpr float kDestroyDelay = 1.0f;
    static constexpr float kAfterShowDelay = 1.0f;

    // Raised with the popup's name when one shows and when one begins to hide.
    static inline engine::RunStatic<rt::Event<std::string>> OnShowPopup;
    static inline engine::RunStatic<rt::Event<std::string>> OnHidePopup;

    engine::Ref<engine::Animator> animator;
    bool noFade = false;
    engine::Ref<engine::Button> backButton;

    // Shows this popup (an object of the scene) and returns it; onHide joins its OnHide callbacks.
    Popup* Show(bool createNewAnyway = false, std::function<void()> onHide = {});
    // Shows a copy of the template under the popup manager: the child of the manager with the
    // template's name, or a new one when there is none or createNewAnyway. Null when the template
    // does not make a popup.
    static Popup* Show(const engine::Prefab& popupTemplate, bool createNewAnyway = false,
                       std::function<void()> onHide = {});
    // The popup manager's popup of that field name.
    void Show(const std::string& popupName);
    // Begins to hide (a second call while hiding does nothing).
    void Hide();
    // Shown and not hiding.
    bool IsActive() const;
    bool IsHiding() const { return _hiding; }
    engine::GameObject* GetObject() const { return gameObject(); }
    // Adds a callback run once the popup has hidden.
    void OnHide(std::function<void()> callback);
    // Hides, and once hidden loads the scene.
    void OpenScene(std::string scene);
    // The next level of the win menu: the scene again.
    void WinScreenPlayAgain(std::string scene);
    // Asks the advert-gated play flow for a restart on behalf of this popup.
    void RestartLevel();
    // Leaves the level by the game's map type (this game: back to the dashboard).
    void QuitLevel();
    // Hands one life to the game manager; with checkLife, only when the player has one (nothing spent
    // and false otherwise); without, a caller that expected a life finds an error line when none is
    // left. True when a life was taken.
    bool SpendLife(bool checkLife);
    // What the hide clip's end calls: the OnHide callbacks, then the object is destroyed.
    void OnHideEvent();

    // The name of a template's copies: the template's name after its last '/'.
    static std::string NameOf(const engine::Prefab& popupTemplate);

    virtual void ShowBeforeAnimation() {}
    virtual void AfterShowAnimation() {}
    // The back key: the back button's click when there is one, else Hide.
    virtual void BackButton();

    void Awake() override;
    void OnDestroy() override;

private:
    Popup* ShowHere(std::function<void()> onHide);
    engine::Routine AfterShow();
    void RunOnHide();

    std::vector<std::function<void()>> _onHide;
    bool _hiding = false;
    bool _hiddenCalled = false;
    engine::Coroutine _afterShow;
};

// The short "level complete" banner before the end-of-level cascade: once enabled it waits 1 s and 1 s
// more, starts the cascade (state PreWinAnimation) and hides.
class PreComplete : public Popup {
public:
    void OnEnable() override;

private:
    engine::Routine Run();
};

// The level's start popup; Play starts the level with the selected pre-level boosters.
class PlayMenu : public Popup {
public:
    // Every selected booster button among the popup's children gives one of its count and adds its
    // type countItems times to the game manager's pre-level list; then the scene "game" opens.
    void StartLevel();
};

} // namespace Tessary::Scripts::GameGUI

RT_TYPE_NAME(Tessary::Scripts::GameGUI::Popup, "Tessary.Scripts.GameGUI.Popup")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::PreComplete, "Tessary.Scripts.GameGUI.PreComplete")
RT_TYPE_NAME(Tessary::Scripts::GameGUI::PlayMenu, "Tessary.Scripts.GameGUI.PlayMenu")
