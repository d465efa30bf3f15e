/*
 * Builds the cash-out view in code, as a tree of objects whose components are wired to the fields
 * of CashOut and CashOutUI. BuildCashOutView makes the view's own parts first; BuildScreen then
 * adds the screen's component to the same root and reuses parts already stored in the view, so it
 * has to come last. The root is inactive while this goes on and is switched on at the end.
 * Platform and currency rows are not built here but as templates that the view knows by name,
 * which RegisterCashOutViewTemplate ties to their builders.
 */
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Image.h"
#include "sdk/Scripts/Cashout/LightningCashOutTemplate.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Cashout/UI/CashoutRedirect.h"
#include "sdk/Scripts/Cashout/UI/Currency.h"
#include "sdk/Scripts/Cashout/UI/OpinionSurveyHandler.h"
#include "sdk/Scripts/Cashout/UI/Platform.h"

#include <functional>
#include <type_traits>

namespace VantorSDK::Scripts::Cashout {

namespace {

// The parent may be null, which creates the object without one. Parts that must not show at first
// are passed active = false.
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

// A button whose press calls the target's operation (none: the button is bound later).
template <class Target>
engine::Button* Button(const char* name, engine::GameObject* parent, std::type_identity_t<void (Target::*)()> press,
                       Target* target) {
    // type_identity_t keeps the press argument out of template deduction, so Target comes from the
    // target pointer alone. That is what lets callers pass nullptr as the press.
    auto* button = Object(name, parent)->AddComponent<engine::Button>();
    // The object's name doubles as the first caption, so "Submit Button" also reads that way until
    // other code sets the text. BuildScreen relies on this child label when it looks up a button's
    // caption.
    Text("Text", button->gameObject(), name);
    if (press)
        button->onClick += rt::Delegate<>(
            [ref = engine::Ref<Target>(target), press] {
                // The target is held through a Ref and tested at the press, so a press after the
                // target is gone does nothing.
                if (ref) (ref.Get()->*press)();
            },
            name);
    return button;
}

// The trigger names are CashOut's own constants, so renaming one there changes it here as well.
void AddCurrencyTriggers(engine::Animator* animator) {
    animator->AddLayer("Base Layer");
    for (const char* trigger : {CashOut::NextPage, CashOut::Return, CashOut::OpenCurrency})
        animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
}

// The view's states: the booleans and triggers its state machine reads.
void AddScreenParameters(engine::Animator* animator) {
    animator->AddLayer("Base Layer");
    for (const char* flag : {"Step 1", "Step 2", "Unavailable", "Not Enough Points", "Too Soon", "Processing", "Complete",
                             "Pending Lightning"})
        animator->AddParameter(flag, engine::Animator::ParameterType::Bool);
    // "Processing" stands in both lists. The flags are added first, so the check finds it and it
    // stays a Bool, while the other two become triggers.
    for (const char* trigger : {"Processing", "ScreenActive", "BackToCurrencySelection"})
        if (!animator->GetParameterType(trigger)) animator->AddParameter(trigger, engine::Animator::ParameterType::Trigger);
}

// The survey: five faces rated 1 to 5, the comment field, submit and skip.
void BuildSurvey(UI::CashOutUI* screen, engine::GameObject* root) {
    // Starts hidden; CashOutUI gets the container, and the survey gets the screen back through
    // CashOutHandler.
    auto* container = Object("Opinion Survey", root, false);
    screen->OpinionSurveyContainer = container;
    auto* survey = container->AddComponent<UI::OpinionSurveyHandler>();
    survey->CashOutHandler = screen;
    survey->EmojiFlashPanel = Object("Emoji Flash Panel", container)->AddComponent<engine::Image>();
    survey->EmojiFlashPanel->SetColor(UI::OpinionSurveyHandler::kClearYellow);
    const char* faces[] = {"Face 1", "Face 2", "Face 3", "Face 4", "Face 5"};
    // Ratings count from 1 but the array from 0: rating 1 takes faces[0] and rating 5 takes
    // faces[4]. Emojis is filled in the same order, so its first entry has rating 1.
    for (int rating = 1; rating <= 5; ++rating) {
        auto* face = Object(faces[rating - 1], container);
        UI::OpinionSurveyHandler::EmojiSelection emoji;
        emoji.Button = face->AddComponent<engine::Button>();
        emoji.Outline = Object("Outline", face, false);
        emoji.Rating = rating;
        survey->Emojis.push_back(emoji);
    }
    auto* comment = Object("Optional Feedback Field", container)->AddComponent<engine::InputField>();
    // The field shows what is typed through a separate label, which has to be made and handed
    // over.
    comment->SetTextComponent(Text("Text", comment->gameObject()));
    survey->OptionalFeedbackField = comment;
    // Submit and skip are made without the Button helper, so they get neither a caption nor a
    // press handler here.
    survey->SubmitButton = Object("Submit Button", container)->AddComponent<engine::Button>();
    survey->SubmitButton->gameObject()->AddComponent<engine::Image>()->SetColor({0.6f, 0.6f, 0.6f, 1});
    survey->SkipButton = Object("Skip Button", container)->AddComponent<engine::Button>();
}

// The screen side: the account question, the form's texts, the unavailable and completion states.
void BuildScreen(CashOut* view, engine::GameObject* root, engine::Button* backButton, engine::Button* submit) {
    // Needs view->Loading, view->BackToCurrencyScreen and view->EmailInputField to be set already,
    // as their values are copied below. A part created after this call would not reach the screen.
    auto* screen = root->AddComponent<UI::CashOutUI>();
    screen->UIAnimator = root->AddComponent<engine::Animator>();
    AddScreenParameters(screen->UIAnimator.Get());
    screen->Loading = view->Loading;
    screen->BackButton = backButton;
    screen->BackButtonCurrencyPanel = view->BackToCurrencyScreen;
    screen->InputField = view->EmailInputField;
    // This is the label inside the input field, not a second one, so the screen sees the same text
    // object as the field.
    if (auto* field = view->EmailInputField.Get()) screen->CashoutEmailText = field->textComponent();
    auto* question = Object("Account Question", root);
    screen->PreCashoutTitle = Text("Pre Cash Out Title", question);
    screen->PreCashoutBody = Text("Pre Cash Out Body", question);
    // The screen keeps the button's caption label rather than the button, so the text can be
    // changed later. The press is already bound by the helper.
    screen->OwnAccountButton = Button("Own Account Button", question, &UI::CashOutUI::OnOwnAccountButtonPressed, screen)
                                   ->gameObject()->GetComponentInChildren<engine::TextLabel>(true);
    screen->CreateAccountButton = Button("New Account Button", question, &UI::CashOutUI::OnNewAccountButtonPressed, screen)
                                      ->gameObject()->GetComponentInChildren<engine::TextLabel>(true);
    // The form is found as the parent of the submit button, so that button must sit directly under
    // the form.
    auto* form = submit->transform()->parent()->gameObject();
    screen->CashoutTitle = Text("Cash Out Title", form);
    screen->CashoutSubject = Text("Cash Out Subject", form);
    screen->CashoutBody = Text("Cash Out Body", form);
    screen->CashoutPlaceholder = Text("Cash Out Placeholder", form);
    screen->EmailErrorText = Text("Email Error Text", form);
    screen->CashOutButton = submit->gameObject();
    // The grey button starts visible and the real one hidden, so the form opens with submitting
    // switched off.
    screen->GreyCashOutButton = Object("Grey Cash Out Button", form);
    submit->gameObject()->SetActive(false);
    auto* unavailable = Object("Unavailable", root);
    screen->UnavailableCashoutReason = Text("Unavailable Reason", unavailable);
    screen->NotEnoughPointsText = Text("Not Enough Points Text", unavailable);
    // An Image in spite of the field's name.
    screen->Slider = Object("Points Progress", unavailable)->AddComponent<engine::Image>();
    // A different label from the view's CompleteBody: this one hangs on the root, that one under
    // "Complete".
    screen->completeBody = Text("Complete Body Text", root);
    screen->ProcessingAnimator = Object("Processing Text", root)->AddComponent<engine::Animator>();
    // Created switched off, so the processing text does not animate until other code enables it.
    screen->ProcessingAnimator->SetEnabled(false);
    Button("Cash Out Confirmed Button", root, &UI::CashOutUI::OnCashoutConfirmedButton, screen);
    BuildSurvey(screen, root);
    // Gets the animator filled by AddScreenParameters, so both parts drive one set of states.
    BuildLightningCashOut(root, view, screen, screen->UIAnimator.Get());
}

// Makes a row with a button that has no press bound and a name label that is still empty; whoever
// creates the row has to fill in both.
engine::GameObject* BuildPlatformRow(engine::Transform* parent) {
    auto* row = engine::GameObject::CreateUI("Platform", parent);
    row->AddComponent<engine::Button>();
    auto* label = row->AddComponent<UI::Platform>();
    label->platformName = Text("Platform Name", row);
    return row;
}

// Works like the platform row, with a second label for the symbol, which may stay empty for a
// currency that has none.
engine::GameObject* BuildCurrencyRow(engine::Transform* parent) {
    auto* row = engine::GameObject::CreateUI("Currency", parent);
    row->AddComponent<engine::Button>();
    auto* labels = row->AddComponent<UI::Currency>();
    labels->currencyName = Text("Currency Name", row);
    labels->currencySymbol = Text("Currency Symbol", row);
    return row;
}

} // namespace

// Returns the view with its root active. The order inside matters: the fields that BuildScreen
// copies have to be set before it is called.
CashOut* BuildCashOutView(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Cash Out", parent);
    // The layout is filled before the view wakes its logic.
    root->SetActive(false);
    auto* view = root->AddComponent<CashOut>();
    // These are template names, not objects. They must match the names registered below, or the
    // rows cannot be made.
    view->PlatformTemplate = kPlatformRowTemplate;
    view->CurrencyTemplate = kCurrencyRowTemplate;

    auto* values = Object("Values", root);
    view->PointsAmount = Text("Points Amount", values);
    view->TopLabel = Text("Top Label", values, "VALUE");
    view->BitcoinAmount = Text("Bitcoin Amount", values);
    view->BottomLabel = Text("Bottom Label", values, "BITCOIN");

    auto* selection = Object("Currency Selection", root);
    // This animator sits on the selection panel and takes the page triggers; the screen's own
    // animator is a separate one on the root.
    view->CurrencySelectionAnimator = selection->AddComponent<engine::Animator>();
    AddCurrencyTriggers(view->CurrencySelectionAnimator.Get());
    // Both containers start empty and serve as parents for the rows.
    view->PlatformContainer = Object("Platforms", selection)->transform();
    view->CurrencySelectionTitle = Text("Currency Selection Title", selection);
    view->CurrencyContainer = Object("Currencies", selection)->transform();
    // No press is bound, and view is passed just to settle the helper's Target type. BuildScreen
    // hands the button to the screen as BackButtonCurrencyPanel.
    view->BackToCurrencyScreen = Button("Back To Currency Screen", selection, nullptr, view);

    auto* form = Object("Email Form", root);
    auto* field = Object("Email Input Field", form)->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::EmailAddress;
    field->SetTextComponent(Text("Text", field->gameObject()));
    view->EmailInputField = field;
    view->ErrorText = Text("Error Text", form);
    // Kept in a local because BuildScreen needs it twice: to find the form and to hide the button
    // at the start.
    auto* submit = Button("Submit Button", form, &CashOut::OnSubmitButtonPressed, view);

    // Hidden at first, as no waiting time is known while the view is being built.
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
    // The redirect component sits on its own object and is the target of the button below it, so
    // that press goes past the view.
    auto* redirect = Object("Open Vantor App", complete)->AddComponent<UI::CashoutRedirect>();
    Button("Open Vantor App Button", redirect->gameObject(), &UI::CashoutRedirect::OnOpenVantorAppButtonPressed, redirect);
    auto* processing = Object("Processing", root);
    view->CompleteAvailableTitle = Text("Complete Available Title", processing);
    view->CompleteAvailableBody = Text("Complete Available Body", processing);

    Button("Back Button", root, &CashOut::OnBackButtonPressed, view);
    // Must exist before BuildScreen runs, which gives the same object to the screen; view and
    // screen then share one loading sign.
    view->Loading = Object("Loading", root, false);
    // The screen's back button: it binds it itself (to the dashboard, or back to the account question).
    BuildScreen(view, root, Button("Screen Back Button", root, nullptr, view), submit);
    root->SetActive(true);
    return view;
}

// Has to run before a template with one of these names is created. Registering builds nothing: the
// functions run when a template is used.
void RegisterCashOutViewTemplate() {
    // The lambda turns the CashOut pointer into the game object that a template has to return; the
    // row builders return one already and are passed as they are.
    engine::Prefab::Register(kCashOutViewTemplate, [](engine::Transform* parent) { return BuildCashOutView(parent)->gameObject(); });
    engine::Prefab::Register(kPlatformRowTemplate, &BuildPlatformRow);
    engine::Prefab::Register(kCurrencyRowTemplate, &BuildCurrencyRow);
    RegisterLightningTemplates();
}

} // namespace VantorSDK::Scripts::Cashout
