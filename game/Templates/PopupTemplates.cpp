/*
 * Builds the game scene's six popups as object trees and registers each builder under its resource
 * path. The builders share one pattern: Root makes the UI object with its popup component,
 * PopupAnimator gives it the show and hide states, and the children are then created and stored in
 * the component's fields. Control comes back to the popup in two ways, through button handlers and
 * through clip events. Clip events name their handler by string, so renaming such a handler means
 * changing the string here as well.
 */
#include "game/Templates/PopupTemplates.h"

#include "engine/AnimationClip.h"
#include "engine/AnimationCurve.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Scripts/GameGUI/GUICounter.h"
#include "game/Scripts/GameGUI/Popups/MenuComplete.h"
#include "game/Scripts/GameGUI/Popups/OutOfMoves.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialComponents.h"
#include "game/Scripts/GameGUI/Popups/Tutorials/TutorialGamePopup.h"
#include "engine/ui/TextLabel.h"
#include "game/Scripts/Gameplay/Boosts/BoosterManager.h"

#include <functional>
#include <string>

namespace Tessary::Templates {

namespace {
using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Animator;
using engine::GameObject;
using engine::Transform;
using namespace Tessary::Scripts::GameGUI;

// Length of the hide clip and of the scaling in both directions; the win menu's extra event is
// timed by it too.
constexpr float kClipSeconds = 0.3f;

// Idle until "show"; the appear clip (scale 0 to 1, and the extra events), shown; "hide": the put-away
// clip (scale 1 to 0) that ends with OnHideEvent.
Animator* PopupAnimator(GameObject* root, const std::string& name, float showSeconds = kClipSeconds,
                        const std::vector<engine::AnimationEvent>& showEvents = {}) {
    auto* animator = root->AddComponent<Animator>();
    // showSeconds may exceed the scaling time, because the curves below end at kClipSeconds
    // regardless. With 1.5 s the popup reaches full size at 0.3 s and simply stands there for the
    // remaining 1.2 s of the clip.
    auto* show = AnimationClip::Create(name + " show", showSeconds);
    show->SetCurve("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 0, kClipSeconds, 1));
    show->SetCurve("", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 0, kClipSeconds, 1));
    for (const auto& event : showEvents) show->AddEvent(event);
    auto* hide = AnimationClip::Create(name + " hide", kClipSeconds);
    hide->SetCurve("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 1, kClipSeconds, 0));
    hide->SetCurve("", AnimatedProperty::LocalScaleY, AnimationCurve::Linear(0, 1, kClipSeconds, 0));
    // Placed at the clip's very end, when the scale has reached 0; an earlier time would report
    // the popup hidden while it can still be seen.
    hide->AddEvent({kClipSeconds, "OnHideEvent"});
    const int layer = animator->AddLayer("Base Layer");
    animator->AddState(layer, "Idle", {}, 0.0f);
    animator->AddState(layer, "Show", {show});
    animator->AddState(layer, "Shown", {}, 0.0f);
    animator->AddState(layer, "Hide", {hide});
    animator->AddTransition(layer, "", "Show", "show");
    // No trigger is named, so Show passes on to Shown by itself once its clip is over. Hide gets
    // no such follow-up: the event at its end is what tells the popup.
    animator->AddTransition(layer, "Show", "Shown");
    animator->AddTransition(layer, "", "Hide", "hide");
    return animator;
}

// The handler is moved into a delegate and added with +=, so further handlers can join it later.
// The object gets no graphic here; a builder that wants one adds it.
engine::Button* Button(const char* name, Transform* parent, std::function<void()> onClick) {
    auto* button = GameObject::CreateUI(name, parent)->AddComponent<engine::Button>();
    button->onClick += rt::Delegate<>(std::move(onClick));
    return button;
}

// T is the popup component to put on the new UI object. Its animator is still unset on return, so
// each builder assigns it next.
template <class T>
T* Root(const char* name, Transform* parent) {
    auto* root = GameObject::CreateUI(name, parent);
    return root->AddComponent<T>();
}

GameObject* BuildPlay(Transform* parent) {
    auto* popup = Root<PlayMenu>("Play", parent);
    // The event at 1.5 s is the last moment of the show clip, and it is what makes this popup put
    // itself away without a button.
    popup->animator = PopupAnimator(popup->gameObject(), "play", kPlayPopupSeconds, {{kPlayPopupSeconds, "Hide"}});
    // No field of the popup is given this object, so code that fills it has to find it in the
    // tree; the name matters.
    GameObject::CreateUI("Targets", popup->transform());
    return popup->gameObject();
}

GameObject* BuildPreComplete(Transform* parent) {
    auto* popup = Root<PreComplete>("PreComplete", parent);
    popup->animator = PopupAnimator(popup->gameObject(), "preComplete");
    return popup->gameObject();
}

GameObject* BuildWin(Transform* parent) {
    auto* menu = Root<MenuComplete>("MenuComplete", parent);
    // Fires at 0.3 s, exactly when the menu has grown to full size, so the character does not
    // start while the menu is still scaling.
    menu->animator = PopupAnimator(menu->gameObject(), "win", kClipSeconds, {{kClipSeconds, "AnimateCharacter"}});
    // The loop follows the size of the menu's own star list and fills each slot: stars[0] is named
    // "Star 1", stars[2] is "Star 3". They start inactive, so a star shows once something switches
    // it on.
    for (size_t i = 0; i < menu->stars.size(); ++i) {
        auto* star = GameObject::CreateUI("Star " + std::to_string(i + 1), menu->transform());
        star->SetActive(false);
        menu->stars[i] = star;
    }
    auto* icon = GameObject::CreateUI("Booster Reward", menu->transform())->AddComponent<engine::Image>();
    icon->gameObject()->SetActive(false);
    menu->boosterRewardIcon = icon;
    // The handlers capture a Ref instead of the raw pointer. A Ref tests false once its object has
    // been destroyed, so a late click does nothing rather than call into a dead menu. The other
    // builders with buttons do the same.
    engine::Ref<MenuComplete> self(menu);
    Button(kNextButton, menu->transform(), [self] {
        if (self) self->Next();
    });
    Button(kHomeButton, menu->transform(), [self] {
        if (self) self->Home();
    });
    return menu->gameObject();
}

GameObject* BuildOutOfMoves(Transform* parent) {
    auto* offer = Root<OutOfMoves>("OutOfMoves", parent);
    offer->animator = PopupAnimator(offer->gameObject(), "outOfMoves");
    offer->coinsPriceGUI = GameObject::CreateUI("Price", offer->transform())->AddComponent<GUICounter>();
    engine::Ref<OutOfMoves> self(offer);
    Button(kContinueButton, offer->transform(), [self] {
        if (self) self->WatchAdToContinue();
    });
    Button(kBuyButton, offer->transform(), [self] {
        if (self) self->BuyContinue();
    });
    offer->backButton = Button(kCancelButton, offer->transform(), [self] {
        if (self) self->CancelContinue();
    });
    return offer->gameObject();
}

GameObject* BuildLose(Transform* parent) {
    // The plain Popup class is enough here, since RestartLevel and QuitLevel are all the buttons
    // call.
    auto* menu = Root<Popup>("MenuFailed", parent);
    menu->animator = PopupAnimator(menu->gameObject(), "lose");
    // The lose-streak gift, counted each time the menu shows.
    auto* reward = GameObject::CreateUI("Booster Reward", menu->transform());
    reward->SetActive(false);
    // The manager sits on the menu and not on the reward it shows: the reward starts inactive, and
    // a component on it would not wake until the reward was switched on.
    auto* gift = menu->gameObject()->AddComponent<Tessary::Scripts::Boosts::BoosterManager>();
    gift->boosterRewardPopup = reward;
    gift->boosterIcon = reward->AddComponent<engine::Image>();
    engine::Ref<Popup> self(menu);
    Button(kRestartButton, menu->transform(), [self] {
        if (self) self->RestartLevel();
    });
    // Home doubles as the back button, so going back quits the level and does not restart it.
    menu->backButton = Button(kHomeButton, menu->transform(), [self] {
        if (self) self->QuitLevel();
    });
    return menu->gameObject();
}
GameObject* BuildTutorial(Transform* parent) {
    auto* step = Root<TutorialGamePopup>("TutorialGame", parent);
    step->animator = PopupAnimator(step->gameObject(), "tutorial");
    // The text sits above the board and takes no taps.
    auto* text = GameObject::CreateUI("Text", step->transform())->AddComponent<engine::TextLabel>();
    text->raycastTarget = false;
    text->transform()->SetLocalPosition({0, 420, 0});
    step->textGUI = text;
    engine::Ref<TutorialGamePopup> self(step);
    // Below the board, beside nothing the player needs.
    step->button = Button(kTutorialButton, step->transform(), [self] {
        if (self) self->TutorialCompleted();
    });
    step->button->transform()->SetLocalPosition({0, -420, 0});
    // Gives the button a graphic that taps can hit; the step's text cannot serve, having its
    // raycastTarget switched off.
    step->button->gameObject()->AddComponent<engine::Image>();
    auto* finger = GameObject::Create(kFinger, step->transform());
    finger->AddComponent<Animator>();
    // The Animator has to be on the finger before this line, because GetComponent looks it up
    // there.
    finger->AddComponent<FingerTutorial>()->animator = finger->GetComponent<Animator>();
    finger->SetActive(false);
    step->finger = finger;
    return step->gameObject();
}
} // namespace

// Has to run before a popup is requested by its path. It only stores the builders' addresses under
// their paths.
void RegisterPopupTemplates() {
    engine::Prefab::Register(kTutorialPopup, BuildTutorial);
    engine::Prefab::Register(kPlayPopup, BuildPlay);
    engine::Prefab::Register(kPreCompletePopup, BuildPreComplete);
    engine::Prefab::Register(kWinPopup, BuildWin);
    engine::Prefab::Register(kOutOfMovesPopup, BuildOutOfMoves);
    engine::Prefab::Register(kLosePopup, BuildLose);
}

} // namespace Tessary::Templates
