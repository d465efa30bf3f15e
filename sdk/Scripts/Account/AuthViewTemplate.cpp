/*
 * Builds the sign-in screen in code and hands back the AuthHandler that runs it. Small helpers
 * make the captioned buttons and the animator's state graph, while BuildAuthView creates the
 * objects panel by panel and stores them in the handler's fields. The root stays inactive
 * meanwhile, so the handler starts with its layout complete. A click travels from the button's
 * delegate through a checked reference to the handler. Registration wraps the builder so the
 * engine can make the view by prefab name.
 */
#include "sdk/Scripts/Account/AuthViewTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "sdk/Scripts/General/LayoutObjects.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"

namespace VantorSDK::Scripts::Account {

namespace {

using General::Layout::Object;
using General::Layout::Field;
using General::Layout::Text;

// A button whose press calls what the layout bound to it.
engine::Button* Button(const char* name, engine::GameObject* parent, std::function<void(AuthHandler&)> press,
                       AuthHandler* view, bool active = true) {
    // The name doubles as the caption, and an empty press leaves the button without a listener, as
    // for the back and continue buttons. A member function such as OnLoginButtonPressed fits press
    // directly, because std::function calls it on the AuthHandler argument.
    auto* button = Object(name, parent, active)->AddComponent<engine::Button>();
    Text("Text", button->gameObject(), name);
    if (press)
        button->onClick += rt::Delegate<>(
            [target = engine::Ref<AuthHandler>(view), press] {
                // The reference is tested at click time, so a click that comes after the handler
                // is gone does nothing.
                if (target) press(*target.Get());
            },
            name);
    return button;
}


// The three steps: each state shows its panel; "Step" moves between them.
void AddSteps(engine::Animator* animator) {
    animator->AddParameter("Step", engine::Animator::ParameterType::Int);
    int base = animator->AddLayer("Base Layer");
    // A name's index here is the Step value that leads to it, so reordering the list would change
    // which panel each number shows.
    const char* states[] = {"Auth - Default", "Auth - Email", "Auth - Password"};
    for (const char* state : states) animator->AddState(base, state);
    // Each state gets a transition to both others, six in all, so Step can jump either way without
    // passing the middle. From state 0, the transition to state 2 needs Step equal to 2.
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
            if (from != to)
                animator->AddTransition(base, states[from], states[to],
                                        {{"Step", engine::Animator::Condition::Equals, static_cast<float>(to)}});
}

} // namespace

AuthHandler* BuildAuthView(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Auth", parent);
    // The layout is filled before the view wakes its logic.
    root->SetActive(false);
    auto* view = root->AddComponent<AuthHandler>();
    view->anim = root->AddComponent<engine::Animator>();
    AddSteps(view->anim.Get());
    view->backButton = Button("Back Button", root, nullptr, view);
    view->Subject = Text("Subject", root, "Sign in to Vantor");

    // Step 0: the providers.
    auto* providers = Object("Providers", root);
    // Both e-mail buttons call the same operation; the second starts inactive, so only one of them
    // shows at first.
    view->DropDownButton = Button("Email Drop Down Button", providers, &AuthHandler::OnEmailAuthButtonPressed, view)->gameObject();
    view->EmailButton = Button("Email Button", providers, &AuthHandler::OnEmailAuthButtonPressed, view, false)->gameObject();
    // The provider is read from the handler when the button is pressed, not while building, so it
    // may be assigned after this function returns.
    Button("Google Button", providers, [](AuthHandler& v) { v.OnAuthButtonPressed(v.gAuth.Get()); }, view);
    Button("Facebook Button", providers, [](AuthHandler& v) { v.OnAuthButtonPressed(v.fAuth.Get()); }, view);
    Button("Apple Button", providers, [](AuthHandler& v) { v.OnAuthButtonPressed(v.aAuth.Get()); }, view);

    // Step 1: the address.
    auto* email = Object("Email", root);
    view->emailContainerTitle = Text("Email Title", email, "What's your email?");
    view->emailContainerBody = Text("Email Body", email, "Sign in or create your Vantor account.");
    view->emailField = Field("Email Field", email, engine::InputField::ContentType::EmailAddress);
    view->emailError = Text("Email Error", email);
    view->emailContinueButton = Button("Email Continue Button", email, &AuthHandler::OnSubmitEmailButtonPressed, view)->gameObject();
    view->notNowButton = Button("Not Now Button", email, &AuthHandler::ToDashboard, view)->gameObject();

    // Step 2: the password.
    auto* password = Object("Password", root);
    view->passwordPrompt = Text("Password Prompt", password);
    view->passwordField = Field("Password Field", password, engine::InputField::ContentType::Password);
    view->passwordField->onValueChanged += rt::Delegate<std::string>(
        [target = engine::Ref<AuthHandler>(view)](std::string) {
            if (target) target->OnValueChanged();
        },
        "OnValueChanged");
    view->passwordError = Text("Password Error", password);
    view->signUpButton = Button("Sign Up Button", password, &AuthHandler::OnSignUpButtonPressed, view)->gameObject();
    view->loginButton = Button("Login Button", password, &AuthHandler::OnLoginButtonPressed, view)->gameObject();
    view->passwordResetButton = Button("Reset Password Button", password, &AuthHandler::OnResetPasswordButtonPressed, view)->gameObject();
    // Stored before the five labels below because they take it as parent; switching it off hides
    // them together.
    view->requirements = Object("Requirements", password);
    view->numCharacters = Text("Rule Characters", view->requirements.Get(), "8 characters");
    view->numUppercase = Text("Rule Uppercase", view->requirements.Get(), "1 uppercase letter");
    view->numLowercase = Text("Rule Lowercase", view->requirements.Get(), "1 lowercase letter");
    view->numDigits = Text("Rule Digits", view->requirements.Get(), "1 number");
    view->numSymbols = Text("Rule Symbols", view->requirements.Get(), "1 symbol");

    // The continue-as popup (its continue button's listeners are set when it shows).
    auto* popup = Object("Continue Popup", root, false);
    view->continuePopup = popup;
    view->continueAsText = Text("Continue As", popup);
    // Each icon is inactive by itself, so showing the popup reveals none of them until one is
    // switched on.
    view->facebookIconContinue = Object("Facebook Icon", popup, false);
    view->googleIconContinue = Object("Google Icon", popup, false);
    view->emailIconContinue = Object("Email Icon", popup, false);
    view->appleIconContinue = Object("Apple Icon", popup, false);
    view->continueButton = Button("Continue Button", popup, nullptr, view);
    Button("Dismiss Button", popup, [](AuthHandler& v) { v.CancelPreviousAuth(v.continuePopup.Get()); }, view);

    view->Loading = Object("Loading", root, false);
    root->SetActive(true);
    return view;
}

void RegisterAuthViewTemplate() {
    // The callback must return a GameObject, so the handler that BuildAuthView returns is
    // exchanged for the object it sits on.
    engine::Prefab::Register(kAuthViewTemplate, [](engine::Transform* parent) { return BuildAuthView(parent)->gameObject(); });
}

} // namespace VantorSDK::Scripts::Account
