/*
 * Builds the referral objects in code and wires them to a ReferralHandler. The root stays inactive
 * while the buttons, labels, animator and web view are made and stored in the handler's fields,
 * and is activated last, so the handler wakes with everything in place. The prefab registration
 * wraps the same builder, so both ways give the same layout.
 */
#include "sdk/Scripts/Referral/ReferralTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/General/LayoutObjects.h"
#include "sdk/Scripts/Referral/ReferralButtonText.h"
#include "sdk/Scripts/UI/Web/WebViewTemplate.h"

namespace VantorSDK::Scripts::Referral {

using General::Layout::Object;
using General::Layout::Text;

namespace {

// "Shown" while "Visible" is true, "Hidden" once it goes false; each plays for the slide's time.
engine::Animator* SlideAnimator(engine::GameObject* panel) {
    auto* animator = panel->AddComponent<engine::Animator>();
    int base = animator->AddLayer("Base Layer");
    animator->AddState(base, "Shown", {}, kReferralSlideSeconds, false);
    animator->AddState(base, "Hidden", {}, kReferralSlideSeconds, false);
    animator->AddParameter(ReferralHandler::kVisible, engine::Animator::ParameterType::Bool);
    using Condition = engine::Animator::Condition;
    // One transition each way on the same parameter, so setting "Visible" is all it takes to start
    // either slide.
    animator->AddTransition(base, "Shown", "Hidden", std::vector<Condition>{{ReferralHandler::kVisible, Condition::IfNot}});
    animator->AddTransition(base, "Hidden", "Shown", std::vector<Condition>{{ReferralHandler::kVisible, Condition::If}});
    return animator;
}

// The method to call is a template argument, so each button gets its own click handler without a
// separate function.
template <auto Method>
engine::Button* ButtonFor(const std::string& name, engine::GameObject* parent, ReferralHandler* handler) {
    auto* button = Object(name, parent)->AddComponent<engine::Button>();
    // Holds the handler through a Ref and tests it at the click, so a button that outlives its
    // handler does nothing. The name also labels the delegate.
    button->onClick += rt::Delegate<>(
        [target = engine::Ref<ReferralHandler>(handler)] {
            if (target) (target.Get()->*Method)();
        },
        name);
    return button;
}

} // namespace

ReferralHandler* BuildReferralPanel(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Referral", parent);
    // The layout is filled before the handler wakes.
    root->SetActive(false);
    auto* handler = root->AddComponent<ReferralHandler>();

    auto* buttons = Object("Referral Buttons", root);
    handler->referralDetailsButton = ButtonFor<&ReferralHandler::OnReferralDetailsButtonClicked>("Referral Details Button", buttons, handler);
    auto* label = handler->referralDetailsButton->gameObject()->AddComponent<ReferralButtonText>();
    // No wording is given here, unlike the other labels, as ReferralButtonText holds this one.
    label->referralButtonText = Text("Text", handler->referralDetailsButton->gameObject());
    handler->expandingLine = Object("Expanding Line", buttons);
    handler->referralLedgerButton = ButtonFor<&ReferralHandler::OpenLedger>("Points History Button", buttons, handler);
    Text("Text", handler->referralLedgerButton->gameObject(), ReferralHandler::kLEDGER_TITLE);

    // The panel is a canvas of its own, above the dashboard, which the web view lays its view over.
    auto* panel = Object("Referral Panel", root, false);
    panel->AddComponent<engine::Canvas>();
    handler->referralWebViewOverlay = SlideAnimator(panel);
    auto* header = Object("Header", panel);
    handler->webviewHeaderText = Text("Title", header, ReferralHandler::kREFERRAL_TITLE);
    handler->closeButton = ButtonFor<&ReferralHandler::OnCloseReferralWebviewButtonPressed>("Close Button", header, handler);
    Text("Text", handler->closeButton->gameObject(), "Close");
    // The web view wakes when the panel first slides in.
    handler->webView = UI::Web::BuildWebView(panel);
    // Must stay last: a field filled after this would still be empty when the handler wakes.
    root->SetActive(true);
    return handler;
}

void RegisterReferralPanelTemplate() {
    // A prefab yields a game object, so the handler's object is returned instead of the handler.
    engine::Prefab::Register(kReferralPanelTemplate,
                             [](engine::Transform* parent) { return BuildReferralPanel(parent)->gameObject(); });
}

} // namespace VantorSDK::Scripts::Referral
