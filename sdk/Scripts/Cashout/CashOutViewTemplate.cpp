#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Cashout/UI/Currency.h"
#include "sdk/Scripts/Cashout/UI/Platform.h"

#include <functional>

namespace VantorSDK::Scripts::Cashout {

namespace {

engine::GameObject* Object(const char* name, engine::GameObject* parent, bool active = true) {
    auto* object = engine::GameObject::CreateUI(name, parent ? parent->transform() : nullptr);
    object->SetActive(active);
    return object;
}

engine::TextLabel* Text(const char* name, engine::GameObject* parent, const char* text = "") {
    auto* label = Object(name, parent)->AddComponent<engine::TextLabel>();
    label->SetText(text);
    return label;
}

engine::Button* Button(const char* name, engine::GameObject* parent, void (CashOut::*press)(), CashOut* view) {
    auto* button = Object(name, parent)->AddComponent<engine::Button>();
    Text("Text", button->gameObject(), name);
    if (press)
        button->onClick += rt::Delegate<>(
            [target = engine::Ref<CashOut>(view), press] {
                if (target) (target.Get()->*press)();
            },
            name);
    return button;
}

void AddCurrencyTriggers(engine::Animator* animator) {
    animator->AddLayer("Base Layer");
    for (const char* trigger : {CashOut::NextPage, CashOut::Return, CashOut::OpenCurrency})
        animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
}

engine::GameObject* BuildPlatformRow(engine::Transform* parent) {
    auto* row = engine::GameObject::CreateUI("Platform", parent);
    row->AddComponent<engine::Button>();
    auto* label = row->AddComponent<UI::Platform>();
    label->platformName = Text("Platform Name", row);
    return row;
}

engine::GameObject* BuildCurrencyRow(engine::Transform* parent) {
    auto* row = engine::GameObject::CreateUI("Currency", parent);
    row->AddComponent<engine::Button>();
    auto* labels = row->AddComponent<UI::Currency>();
    labels->currencyName = Text("Currency Name", row);
    labels->currencySymbol = Text("Currency Symbol", row);
    return row;
}

} // namespace

CashOut* BuildCashOutView(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Cash Out", parent);
    // The layout is filled before the view wakes its logic.
    root->SetActive(false);
    auto* view = root->AddComponent<CashOut>();
    view->PlatformTemplate = kPlatformRowTemplate;
    view->CurrencyTemplate = kCurrencyRowTemplate;

    auto* values = Object("Values", root);
    view->PointsAmount = Text("Points Amount", values);
    view->TopLabel = Text("Top Label", values, "VALUE");
    view->BitcoinAmount = Text("Bitcoin Amount", values);
    view->BottomLabel = Text("Bottom Label", values, "BITCOIN");

    auto* selection = Object("Currency Selection", root);
    view->CurrencySelectionAnimator = selection->AddComponent<engine::Animator>();
    AddCurrencyTriggers(view->CurrencySelectionAnimator.Get());
    view->PlatformContainer = Object("Platforms", selection)->transform();
    view->CurrencySelectionTitle = Text("Currency Selection Title", selection);
    view->CurrencyContainer = Object("Currencies", selection)->transform();
    view->BackToCurrencyScreen = Button("Back To Currency Screen", selection, nullptr, view);

    auto* form = Object("Email Form", root);
    auto* field = Object("Email Input Field", form)->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::EmailAddress;
    field->SetTextComponent(Text("Text", field->gameObject()));
    view->EmailInputField = field;
    view->ErrorText = Text("Error Text", form);
    Button("Submit Button", form, &CashOut::OnSubmitButtonPressed, view);

    auto* timer = Object("Reset Timer", root, false);
    view->ResetTimer = timer;
    view->ResetTime = Text("Reset Time", timer);
    auto* last = Object("Last Cash Out", root);
    view->LastCashOutAmount = Text("Last Cash Out Amount", last);
    view->LastCashOutBody = Text("Last Cash Out Body", last);
    view->LastCashOutSubtext = Text("Last Cash Out Subtext", last);
    auto* complete = Object("Complete", root);
    view->CompleteTitle = Text("Complete Title", complete);
    view->CompleteBody = Text("Complete Body", complete);
    Button("Cash Out Complete Button", complete, &CashOut::OnCashOutCompleteButtonPressed, view);
    auto* processing = Object("Processing", root);
    view->CompleteAvailableTitle = Text("Complete Available Title", processing);
    view->CompleteAvailableBody = Text("Complete Available Body", processing);

    Button("Back Button", root, &CashOut::OnBackButtonPressed, view);
    view->Loading = Object("Loading", root, false);
    root->SetActive(true);
    return view;
}

void RegisterCashOutViewTemplate() {
    engine::Prefab::Register(kCashOutViewTemplate, [](engine::Transform* parent) { return BuildCashOutView(parent)->gameObject(); });
    engine::Prefab::Register(kPlatformRowTemplate, &BuildPlatformRow);
    engine::Prefab::Register(kCurrencyRowTemplate, &BuildCurrencyRow);
}

} // namespace VantorSDK::Scripts::Cashout
