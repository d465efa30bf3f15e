/*
 * Builds the account screen in code: its objects, labels, fields and buttons, its two animators,
 * and the references that AccountSettings, ChangeEmail and AccountDeletionHandler hold to them.
 * BuildAccountView keeps the root inactive while it fills these references and activates it last,
 * so the components wake with the layout in place. The screen and the deletion handler share one
 * animator, whose triggers move between the pages, while the change-e-mail panel has its own,
 * driven by an integer. Buttons get their operation here or are left without a listener for the
 * components' code to add one. The prefab registration wraps the same builder.
 */
#include "sdk/Scripts/Account/AccountViewTemplate.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "sdk/Scripts/General/LayoutObjects.h"
#include "engine/rendering/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "sdk/Scripts/Account/AccountDeletionHandler.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Account/CredentialHandler.h"

#include <functional>

namespace VantorSDK::Scripts::Account {

namespace {

using General::Layout::Object;
using General::Layout::Field;
using General::Layout::Text;

// A button whose press calls what the layout bound to it (nothing: code sets its listeners).
template <class Target>
engine::Button* Button(const char* name, engine::GameObject* parent, Target* target, std::function<void(Target&)> press,
                       bool active = true) {
    // The name serves three times: for the object, for the button's caption and for the delegate.
    auto* button = Object(name, parent, active)->AddComponent<engine::Button>();
    button->SetTargetGraphic(button->gameObject()->AddComponent<engine::Image>());
    Text("Text", button->gameObject(), name);
    // Without a press no listener is added. The provider rows, the change-e-mail icon and its
    // close button are made this way, because the screen's set-up gives them their one listener; a
    // listener bound here would run beside it.
    if (press)
        button->onClick += rt::Delegate<>(
            [owner = engine::Ref<Target>(target), press] {
                // The handler keeps a Ref and not the raw pointer, so a press after the target has
                // been destroyed does nothing.
                if (owner) press(*owner.Get());
            },
            name);
    return button;
}


// The change-e-mail panel's two steps, chosen by "Step".
void AddSteps(engine::Animator* animator) {
    animator->AddParameter(ChangeEmail::kStep, engine::Animator::ParameterType::Int);
    const int base = animator->AddLayer("Base Layer");
    animator->AddState(base, "Change Email - Form", {}, 0.0f);
    animator->AddState(base, "Change Email - Reauthenticate", {}, 0.0f);
    // An empty source name stands for any state, so the value of Step alone picks the page: 0
    // leads to the form and 1 to the re-authentication, whichever was showing before.
    animator->AddTransition(base, "", "Change Email - Form", {{ChangeEmail::kStep, engine::Animator::Condition::Equals, 0}});
    animator->AddTransition(base, "", "Change Email - Reauthenticate", {{ChangeEmail::kStep, engine::Animator::Condition::Equals, 1}});
}

// The pages and the triggers between them.
void AddPages(engine::Animator* animator) {
    using namespace AccountPages;
    const int base = animator->AddLayer("Base Layer");
    // Overview heads the list and is the page a newly opened screen shows. The transitions below
    // name their pages by the same constants, so a page has to be added here before it can be
    // linked.
    for (const char* page : {Overview, Details, DeleteWarning, DeleteChallenge, DeleteConfirm, DeleteClosed}) animator->AddState(base, page, {}, 0.0f);
    animator->AddTransition(base, Overview, Details, AccountSettings::AccountDetailsTrigger);
    animator->AddTransition(base, Details, Overview, AccountSettings::CancelTrigger);
    // Starts from any state, so signing out leads back to the overview from the details and
    // deletion pages too.
    animator->AddTransition(base, "", Overview, AccountSettings::SignOutTrigger);
    animator->AddTransition(base, Details, DeleteWarning, AccountSettings::BeginDeleteFlowTrigger);
    // One trigger name serves the whole deletion flow, because each transition is tied to its
    // source page: "Next" goes from warning to challenge, confirm, closed and finally the
    // overview, one page at a time.
    animator->AddTransition(base, DeleteWarning, DeleteChallenge, "Next");
    animator->AddTransition(base, DeleteChallenge, DeleteConfirm, "Next");
    animator->AddTransition(base, DeleteConfirm, DeleteClosed, "Next");
    animator->AddTransition(base, DeleteClosed, Overview, "Next");
    // The closed page has no "Cancel", since the account whose details it would return to has been
    // deleted by then.
    for (const char* page : {DeleteWarning, DeleteChallenge, DeleteConfirm}) animator->AddTransition(base, page, Details, "Cancel");
    // A way to the details page from any state, beside the one that starts at the overview.
    animator->AddTransition(base, "", Details, "To Account Details");
}

// Writes the row's container, button and label straight into the screen's fields, passed by
// reference, so that the three providers are built alike. The button stays without a listener
// because what a click does, linking or unlinking, depends on the account and is settled in the
// screen's set-up.
void ProviderRow(const char* name, engine::GameObject* parent, AccountSettings* screen, AccountSettings::GameObjectRef& container,
                 AccountSettings::ButtonRef& button, AccountSettings::TextRef& label) {
    container = Object(name, parent);
    // The template argument is written out because the type of the press cannot be deduced from
    // nullptr. The same goes for the member pointers and lambdas passed elsewhere.
    button = Button<AccountSettings>("Link Button", container.Get(), screen, nullptr);
    // The label is on the "Text" child that Button makes. Passing true includes inactive objects,
    // which is needed here as the whole view is still switched off.
    label = button->gameObject()->GetComponentInChildren<engine::TextLabel>(true);
}

} // namespace

AccountSettings* BuildAccountView(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("Account", parent);
    // The layout is filled before the screen wakes its logic.
    root->SetActive(false);
    auto* screen = root->AddComponent<AccountSettings>();
    screen->accountViewAnimator = root->AddComponent<engine::Animator>();
    AddPages(screen->accountViewAnimator.Get());
    using S = AccountSettings;

    // The overview.
    auto* overview = Object("Overview", root);
    screen->signInContainer = Object("Sign In", overview);
    // A member function pointer fits the press parameter: std::function calls it on the screen
    // that the button's handler passes in.
    Button<S>("Sign In Button", screen->signInContainer.Get(), screen, &S::OnAuthButtonPressed);
    screen->accountContainer = Object("Account", overview);
    // The two label lists begin here and gain a second entry on the details page, so one pass over
    // a list updates both pages.
    screen->emailLabels = {Text("Email", screen->accountContainer.Get())};
    screen->pointLabels = {Text("Points", screen->accountContainer.Get())};
    Button<S>("Account Details Button", screen->accountContainer.Get(), screen, &S::OnAccountDetailsClicked);
    ProviderRow("Google", overview, screen, screen->googleContainer, screen->googleButton, screen->googleButtonLabel);
    ProviderRow("Facebook", overview, screen, screen->facebookContainer, screen->facebookButton, screen->facebookButtonLabel);
    ProviderRow("Apple", overview, screen, screen->appleContainer, screen->appleButton, screen->appleButtonLabel);
    screen->connected = engine::Sprite::Create("Provider Connected", {1, 1});
    screen->notConnected = engine::Sprite::Create("Provider Not Connected", {1, 1});
    screen->logOutContainer = Object("Log Out", overview);
    Button<S>("Sign Out Button", screen->logOutContainer.Get(), screen, &S::OnSignOutButtonPressed);
    Button<S>("Help Center Button", overview, screen, &S::OnHelpCenterClicked);
    Button<S>("Terms Button", overview, screen, &S::OnTermsClicked);
    Button<S>("Back Button", overview, screen, &S::ToDashboard);
    screen->gameVersion = Text("Version", overview);

    // The account details page.
    auto* details = Object("Details", root);
    screen->emailLabels.push_back(Text("Details Email", details));
    screen->pointLabels.push_back(Text("Details Points", details));
    // Kept as a game object because the screen shows and hides the whole icon; its button is
    // reached through GetComponent.
    screen->changeEmailIcon = Button<S>("Change Email Button", details, screen, nullptr)->gameObject();
    screen->deleteAccountContainer = Object("Delete Account", details);
    Button<S>("Delete Account Button", screen->deleteAccountContainer.Get(), screen, &S::OnPermanentlyDeleteAccountClicked);
    Button<S>("Details Back Button", details, screen, &S::OnBackClicked);

    // The change-e-mail panel: the e-mail form (step 0) and the re-authentication step (1).
    auto* panel = Object("Change Email", root, false);
    // Two owners refer to this panel: the screen, which opens and closes it, and ChangeEmail,
    // which sits on it and has it as its own container.
    screen->changeEmailContainer = panel;
    auto* changeEmail = panel->AddComponent<ChangeEmail>();
    screen->changeEmailScript = changeEmail;
    changeEmail->changeEmailContainer = panel;
    changeEmail->anim = panel->AddComponent<engine::Animator>();
    AddSteps(changeEmail->anim.Get());
    using C = ChangeEmail;
    auto* form = Object("Email Form", panel);
    changeEmail->emailField = Field("Email Field", form, engine::InputField::ContentType::EmailAddress);
    // The same field and, below, the same error label are given to the screen and to ChangeEmail,
    // so what one writes there the other sees.
    screen->changeEmailInputField = changeEmail->emailField;
    changeEmail->emailError = Text("Email Error", form);
    screen->changeEmailErrorText = changeEmail->emailError;
    changeEmail->emailSubmitButton = Button<C>("Submit Email Button", form, changeEmail, &C::OnSubmitEmailButtonPressed);
    changeEmail->backButton = Button<C>("Back Button", form, changeEmail, &C::BackToAccountSettings)->gameObject();
    screen->changeEmailCloseButton = Button<S>("Close Button", panel, screen, nullptr);
    auto* reauth = Object("Reauthenticate", panel);
    changeEmail->providerError = Text("Provider Error", reauth);
    // Makes the press of a provider button from a pointer to one of the handler's adapter fields.
    // The adapter is looked up at the press and not now, so the view can be built before the
    // credential handler exists or has its adapters. Without a handler the panel is given null.
    auto adapter = [](engine::Ref<Auth> CredentialHandler::*which) {
        return [which](C& panel) {
            auto* credentials = CredentialHandler::Instance();
            panel.OnReauthButtonPressed(credentials ? (credentials->*which).Get() : nullptr);
        };
    };
    changeEmail->googleProviderButton = Button<C>("Google Button", reauth, changeEmail, adapter(&CredentialHandler::GoogleAuth));
    changeEmail->facebookProviderButton = Button<C>("Facebook Button", reauth, changeEmail, adapter(&CredentialHandler::FacebookAuth));
    changeEmail->appleProviderButton = Button<C>("Apple Button", reauth, changeEmail, adapter(&CredentialHandler::AppleAuth));
    // Bound to no adapter: a password is typed into the field below and submitted through
    // ReauthPassword.
    changeEmail->passwordProviderButton = Button<C>("Password Button", reauth, changeEmail, nullptr);
    changeEmail->passwordField = Field("Password Field", reauth, engine::InputField::ContentType::Password);
    changeEmail->passwordError = Text("Password Error", reauth);
    changeEmail->passwordSubmitButton = Button<C>("Submit Password Button", reauth, changeEmail, &C::ReauthPassword);
    changeEmail->loading = Object("Loading", panel, false);

    // The deletion pages.
    auto* deletion = root->AddComponent<AccountDeletionHandler>();
    // Has to be the screen's animator, since the deletion pages are states of it next to the
    // overview and the details.
    deletion->accountViewAnimator = screen->accountViewAnimator;
    using D = AccountDeletionHandler;
    auto* warning = Object("Delete Warning", root);
    Button<D>("Start Delete Button", warning, deletion, &D::OnStartDeleteAccountSequence);
    Button<D>("Cancel Delete Button", warning, deletion, &D::OnCancelDeleteAccount);
    auto* challenge = Object("Delete Challenge", root);
    Text("Challenge Prompt", challenge, "Type Delete-my-account to continue.");
    deletion->deleteChallenge = Field("Challenge Field", challenge);
    // Follows the pattern of Button, with a Ref checked before the call. The new text is not
    // passed on; the handler is told just that it changed.
    deletion->deleteChallenge->onValueChanged += rt::Delegate<std::string>(
        [owner = engine::Ref<D>(deletion)](std::string) {
            if (owner) owner->OnUserChangedChallengeText();
        },
        "OnUserChangedChallengeText");
    deletion->submitDeleteChallenge = Button<D>("Submit Challenge Button", challenge, deletion, &D::OnUiChallengeSubmitted);
    Button<D>("Cancel Challenge Button", challenge, deletion, &D::OnCancelDeleteAccount);
    auto* confirm = Object("Delete Confirm", root);
    Button<D>("Delete Forever Button", confirm, deletion, &D::OnConfirmDeleteForever);
    Button<D>("Cancel Confirm Button", confirm, deletion, &D::OnCancelDeleteAccount);
    auto* closed = Object("Account Closed", root);
    Text("Account Closed Text", closed, "Your Vantor account has been deleted.");
    Button<D>("Account Closed Button", closed, deletion, &D::OnUserAccountClosed);
    deletion->loading = Object("Delete Loading", root, false);

    // Has to stay the last step on the layout, as a reference assigned after it would still be
    // unset when the components wake. Under an inactive parent they go on sleeping until the
    // parent is enabled.
    root->SetActive(true);
    return screen;
}

void RegisterAccountViewTemplate() {
    // A prefab yields an object and not a component. AccountSettings sits on the root, so its game
    // object is the whole view.
    engine::Prefab::Register(kAccountViewTemplate, [](engine::Transform* parent) { return BuildAccountView(parent)->gameObject(); });
}

} // namespace VantorSDK::Scripts::Account
