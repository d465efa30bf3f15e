/*
 * Builds the message center's object tree in code and wires it to its manager. The root stays
 * inactive while objects are made and the manager's fields are filled, then is switched on as the
 * last step, so the manager wakes with its references set. Button clicks go to manager methods
 * through weak references, and the overlay's animator reacts to the parameters named by the
 * manager. The dashboard button is built separately and needs a manager that already exists.
 */
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/General/LayoutObjects.h"
#include "sdk/Scripts/UI/Web/WebViewTemplate.h"

namespace VantorSDK::Scripts::Dashboard::NotificationCenter {

using General::Layout::Object;
using General::Layout::Text;

namespace {

// "Shown" plays on activation; "Visible" false hides; "VisibleInstant" or "Visible" true shows again.
engine::Animator* OverlayAnimator(engine::GameObject* overlay) {
    auto* animator = overlay->AddComponent<engine::Animator>();
    int base = animator->AddLayer("Base Layer");
    animator->AddState(base, "Shown", {}, kOverlayAnimationSeconds, false);
    animator->AddState(base, NotificationCenterManager::kHidden, {}, kOverlayAnimationSeconds, false);
    animator->AddParameter(NotificationCenterManager::kVisible, engine::Animator::ParameterType::Bool);
    // Set before the animator first plays: a false value would meet the condition of the first
    // transition below and hide the overlay as soon as it appeared.
    animator->SetBool(NotificationCenterManager::kVisible, true);
    using Condition = engine::Animator::Condition;
    animator->AddTransition(base, "Shown", NotificationCenterManager::kHidden,
                            std::vector<Condition>{{NotificationCenterManager::kVisible, Condition::IfNot}});
    animator->AddTransition(base, NotificationCenterManager::kHidden, "Shown",
                            std::vector<Condition>{{NotificationCenterManager::kVisible, Condition::If}});
    animator->AddTransition(base, NotificationCenterManager::kHidden, "Shown", NotificationCenterManager::kVisibleInstant);
    return animator;
}

// The handler is a template argument, so each button is bound to its manager method at compile
// time. The name serves both the object and the delegate.
template <auto Method>
engine::Button* ButtonFor(const std::string& name, engine::GameObject* parent, NotificationCenterManager* manager,
                          const char* label) {
    auto* button = Object(name, parent)->AddComponent<engine::Button>();
    Text("Text", button->gameObject(), label);
    // The reference is checked at click time because a button can outlive the manager: the
    // dashboard button lives in a separate tree.
    button->onClick += rt::Delegate<>(
        [target = engine::Ref<NotificationCenterManager>(manager)] {
            if (target) (target.Get()->*Method)();
        },
        name);
    return button;
}

} // namespace

NotificationCenterManager* BuildNotificationCenter(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Notification Center", parent);
    // The layout is filled before the manager wakes.
    root->SetActive(false);
    root->AddComponent<engine::Canvas>();
    auto* manager = root->AddComponent<NotificationCenterManager>();

    // Created inactive, and it stays so when the root is switched on below; opening the message
    // center is what activates it.
    auto* overlay = Object("Overlay", root, false);
    manager->notificationCenterOverlayAnimator = OverlayAnimator(overlay);
    auto* window = Object("Window", overlay);
    manager->notificationCenterWindow = window->transform();
    auto* header = Object("Header", window);
    manager->notificationCenterHeader = header;
    manager->headerBackground = header->AddComponent<engine::Image>();
    Text("Title", header, "Messages");
    manager->closeButton = ButtonFor<&NotificationCenterManager::OnCloseNotificationCenterButtonPressed>("Close Button", header, manager, "Close");
    manager->goBackButton = ButtonFor<&NotificationCenterManager::OnBackButtonPressed>("Go Back Button", header, manager, "Back");
    // Hidden at the start, since there is no page to go back to yet.
    manager->goBackButton->gameObject()->SetActive(false);
    // Placed under the window rather than the header, because the pop-up frame switches the header
    // off and would take this button with it. It shares the normal close handler, so both frames
    // close along the same path.
    auto* popupClose =
        ButtonFor<&NotificationCenterManager::OnCloseNotificationCenterButtonPressed>("Popup Close Button", window, manager, "X");
    popupClose->gameObject()->SetActive(false);
    manager->popupCloseButtton = popupClose->gameObject();
    // The web view wakes when the overlay first opens.
    manager->webView = UI::Web::BuildWebView(window);
    // Must stay last: anything assigned to the manager after this would be missing when it wakes.
    root->SetActive(true);
    return manager;
}

engine::Button* BuildNotificationCenterButton(engine::Transform* parent, NotificationCenterManager* manager) {
    auto* holder = engine::GameObject::CreateUI("Notification Center Button Holder", parent);
    auto* button = ButtonFor<&NotificationCenterManager::OnNotificationCenterButtonPressed>("Notification Center Button",
                                                                                            holder, manager, "Messages");
    // The badge starts inactive with a count of "0"; the manager receives both the badge and its
    // text so it can update them.
    auto* badge = Object("New Messages", button->gameObject(), false);
    manager->messagesAvailableDot = badge;
    manager->newMessagesCountText = Text("Count", badge, "0");
    manager->notificationCenterButton = button;
    // Not clickable until it is enabled elsewhere, so a press cannot reach the manager right after
    // building.
    button->SetInteractable(false);
    return button;
}

void RegisterNotificationCenterTemplate() {
    // A prefab is handed out as its root object, and the manager sits on that root, so its game
    // object is the whole tree.
    engine::Prefab::Register(kNotificationCenterTemplate,
                             [](engine::Transform* parent) { return BuildNotificationCenter(parent)->gameObject(); });
}

} // namespace VantorSDK::Scripts::Dashboard::NotificationCenter
