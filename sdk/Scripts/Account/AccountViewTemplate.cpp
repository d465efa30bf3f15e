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
#include "sdk/Scripts/Account/ChangeEmail.h"

#include <functional>

namespace VantorSDK::Scripts::Account {

namespace {

using General::Layout::Object;
using General::Layout::Text;

// A button whose press calls what the layout bound to it (nothing: code sets its listeners).
template <class Target>
engine::Button* Button(const char* name, engine::GameObject* parent, Target* target, std::function<void(Target&)> press,
                       bool active = true) {
    auto* button = Object(name, parent, active)->AddComponent<engine::Button>();
    button->SetTargetGraphic(button->gameObject()->AddComponent<engine::Image>());
    Text("Text", button->gameObject(), name);
    if (press)
        button->onClick += rt::Delegate<>(
            [owner = engine::Ref<Target>(target), press] {
                if (owner) press(*owner.Get());
            },
            name);
    return button;
}

// The pages and the triggers between them.
void AddPages(engine::Animator* animator) {
    using namespace AccountPages;
    const int base = animator->AddLayer("Base Layer");
    for (const char* page : {Overview, Details, DeleteWarning, DeleteChallenge, DeleteConfirm, DeleteClosed}) animator->AddState(base, page, {}, 0.0f);
    animator->AddTransition(base, Overview, Details, AccountSettings::AccountDetailsTrigger);
    animator->AddTransition(base, Details, Overview, AccountSettings::CancelTrigger);
    animator->AddTransition(base, "", Overview, AccountSettings::SignOutTrigger);
    animator->AddTransition(base, Details, DeleteWarning, AccountSettings::BeginDeleteFlowTrigger);
    animator->AddTransition(base, DeleteWarning, DeleteChallenge, "Next");
    animator->AddTransition(base, DeleteChallenge, DeleteConfirm, "Next");
    animator->AddTransition(base, DeleteConfirm, DeleteClosed, "Next");
    animator->AddTransition(base, DeleteClosed, Overview, "Next");
    for (const char* page : {DeleteWarning, DeleteChallenge, DeleteConfirm}) animator->AddTransition(base, page, Details, "Cancel");
    animator->AddTransition(base, "", Details, "To Account Details");
}

void ProviderRow(const char* name, engine::GameObject* parent, AccountSettings* screen, AccountSettings::GameObjectRef& container,
                 AccountSettings::ButtonRef& button, AccountSettings::TextRef& label) {
    container = Object(name, parent);
    button = Button<AccountSettings>("Link Button", container.Get(), screen, nullptr);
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
    Button<S>("Sign In Button", screen->signInContainer.Get(), screen, &S::OnAuthButtonPressed);
    screen->accountContainer = Object("Account", overview);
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
    screen->changeEmailIcon = Button<S>("Change Email Button", details, screen, nullptr)->gameObject();
    screen->deleteAccountContainer = Object("Delete Account", details);
    Button<S>("Delete Account Button", screen->deleteAccountContainer.Get(), screen, &S::OnPermanentlyDeleteAccountClicked);
    Button<S>("Details Back Button", details, screen, &S::OnBackClicked);

    // The change-e-mail panel.
    auto* panel = Object("Change Email", root, false);
    screen->changeEmailContainer = panel;
    auto* changeEmail = panel->AddComponent<ChangeEmail>();
    screen->changeEmailScript = changeEmail;
    auto* field = Object("Email Field", panel)->AddComponent<engine::InputField>();
    field->contentType = engine::InputField::ContentType::EmailAddress;
    field->SetTextComponent(Text("Text", field->gameObject()));
    screen->changeEmailInputField = field;
    screen->changeEmailErrorText = Text("Email Error", panel);
    screen->changeEmailCloseButton = Button<S>("Close Button", panel, screen, nullptr);
    changeEmail->backButton = Object("Back Button", panel);

    root->SetActive(true);
    return screen;
}

void RegisterAccountViewTemplate() {
    engine::Prefab::Register(kAccountViewTemplate, [](engine::Transform* parent) { return BuildAccountView(parent)->gameObject(); });
}

} // namespace VantorSDK::Scripts::Account
