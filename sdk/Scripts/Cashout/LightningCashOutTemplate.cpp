/*
 * Builds the object tree of the Lightning windows in code and connects it to the component that
 * drives them. The wallet rows are registered as named templates, which LightningCashOut
 * instantiates while it runs, whereas the windows, summary and pending row are made once.
 * BuildOption serves all three kinds of row, and Press connects each button to a method.
 * Registration has to come before the first Setup or rebuild that needs a row.
 */
#include "sdk/Scripts/Cashout/LightningCashOutTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"

namespace VantorSDK::Scripts::Cashout {

namespace {

// The object is created first and then switched, so windows meant to start hidden pass false.
engine::GameObject* Object(const char* name, engine::Transform* parent, bool active = true) {
    auto* object = engine::GameObject::CreateUI(name, parent);
    object->SetActive(active);
    return object;
}

engine::TextLabel* Text(const char* name, engine::GameObject* parent) {
    return Object(name, parent->transform())->AddComponent<engine::TextLabel>();
}

// The target is held by a checked reference, so a button that outlives its component does nothing
// when pressed. The name goes to the delegate as its label.
template <class Target>
engine::Button* Press(engine::GameObject* object, Target* target, void (Target::*press)(), const char* name) {
    auto* button = object->AddComponent<engine::Button>();
    button->onClick += rt::Delegate<>(
        [ref = engine::Ref<Target>(target), press] {
            if (ref) (ref.Get()->*press)();
        },
        name);
    return button;
}

// The row only gets its parts here; wallet, callback and wording come later through Setup.
LightningWalletOptionDisplay* BuildOption(engine::GameObject* row, bool withButtonText) {
    auto* option = row->AddComponent<LightningWalletOptionDisplay>();
    option->walletIcon = Object("Wallet Icon", row->transform())->AddComponent<engine::Image>();
    option->displayNameText = Text("Wallet Name", row);
    // Must agree with the label made below: Setup writes a button text only when this flag is set.
    option->buttonHasText = withButtonText;
    auto* button = Object("Wallet Button", row->transform());
    Press(button, option, &LightningWalletOptionDisplay::OnClick, "LightningWalletOption");
    if (withButtonText) option->buttonText = Text("Text", button);
    return option;
}

engine::GameObject* BuildChoiceRow(engine::Transform* parent) {
    return BuildOption(engine::GameObject::CreateUI("Lightning Wallet Option", parent), false)->gameObject();
}

engine::GameObject* BuildRecommendedRow(engine::Transform* parent) {
    return BuildOption(engine::GameObject::CreateUI("Recommended Wallet Option", parent), true)->gameObject();
}

} // namespace

void RegisterLightningTemplates() {
    // These names must be the ones BuildLightningCashOut stores in the component, as rows are
    // instantiated by name.
    engine::Prefab::Register(kLightningWalletOptionTemplate, &BuildChoiceRow);
    engine::Prefab::Register(kRecommendedWalletOptionTemplate, &BuildRecommendedRow);
}

// root and view must not be null, since both are used unchecked. screen and screenAnimator may be:
// the component tests them before use.
LightningCashOut* BuildLightningCashOut(engine::GameObject* root, CashOut* view, UI::CashOutUI* screen,
                                        engine::Animator* screenAnimator) {
    auto* holder = Object("Lightning Cash Out", root->transform());
    auto* lightning = holder->AddComponent<LightningCashOut>();
    lightning->cashOutScript = view;
    lightning->cashOutUI = screen;
    lightning->cashOutAnimator = screenAnimator;
    // Setup and Teardown switch this parameter, so it has to exist. An animator that already has
    // it is left alone, which allows a second build on the same screen.
    if (screenAnimator && !screenAnimator->GetParameterType(LightningCashOut::kAnimatorFlag))
        screenAnimator->AddParameter(LightningCashOut::kAnimatorFlag, engine::Animator::ParameterType::Bool);
    lightning->lightningWalletOptionTemplate = kLightningWalletOptionTemplate;
    lightning->recommendedWalletOptionTemplate = kRecommendedWalletOptionTemplate;

    // Both windows start hidden, and the first BuildUI picks the one to show.
    auto* choose = Object("Choose Wallet Window", holder->transform(), false);
    lightning->chooseWalletWindow = choose;
    // The rows get a container of their own because Clear destroys every child of it; other
    // content of the window has to sit outside.
    lightning->lightningWalletOptionContainer = Object("Wallet Options", choose->transform())->transform();
    auto* recommend = Object("Recommend Wallet Window", holder->transform(), false);
    lightning->recommendWalletWindow = recommend;
    lightning->recommendedWalletOptionContainer = Object("Recommended Wallets", recommend->transform())->transform();

    // Stays hidden until SelectWallet has filled it in and calls Show.
    auto* summaryObject = Object("Lightning Cash Out Summary", holder->transform(), false);
    auto* summary = summaryObject->AddComponent<LightningCashOutSummary>();
    summary->walletIcon = Object("Wallet Icon", summaryObject->transform())->AddComponent<engine::Image>();
    summary->walletName = Text("Wallet Name", summaryObject);
    summary->currencyAmount = Text("Currency Amount", summaryObject);
    Press(Object("Confirm Button", summaryObject->transform()), summary, &LightningCashOutSummary::OnClick, "LightningSummary");
    lightning->cashOutSummary = summary;

    auto* pendingObject = Object("Pending Lightning", holder->transform());
    // Built with a button text because BuildPendingUI labels the button "CONFIRM". Until that call
    // the row has no callback and a press does nothing.
    lightning->pendingLightningDisplay = BuildOption(pendingObject, true);
    Press(Object("Cancel Button", pendingObject->transform()), lightning, &LightningCashOut::Cancel, "LightningCancel");

    // The view gets a link rather than the component itself, so it does not keep the component
    // alive, and its calls do nothing once the component is gone. This comes last, when all the
    // windows are connected.
    view->lightningCashOut = std::make_shared<LightningCashOutLink>(lightning);
    return lightning;
}

} // namespace VantorSDK::Scripts::Cashout
