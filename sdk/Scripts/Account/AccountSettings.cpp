/*
 * Fills the account screen and carries out its buttons. Each enable starts SetupUI, which waits
 * until Firebase is ready, and during the first load of a signed-in player also for the dashboard,
 * before it shows the signed-in or signed-out layout. Linking and unlinking are handed to the
 * provider adapters, and their results return through CredentialHandler's static events. The
 * handlers for those events are subscribed per attempt and removed again on success, error or
 * cancel, so an attempt must subscribe before it calls the adapter. Sign-out works the same way:
 * the move to the dashboard is subscribed first and runs once the signed-out set-up is announced.
 */
#include "sdk/Scripts/Account/AccountSettings.h"

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/TaskCompletionSource.h"
#include "runtime/TaskForget.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Dashboard/DashboardHooks.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Helper/Formatting.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/UI/SoundEffects.h"
#include "sdk/Scripts/UI/UIController.h"
#include "sdk/Scripts/UI/WebpageBrowser.h"

namespace VantorSDK::Scripts::Account {

using Dashboard::DashboardManager;
using Logging::ULog;
using UI::UIController;

namespace {

using D0 = rt::Delegate<>;
using D1 = rt::Delegate<std::string>;

// Gives null when the manager does not exist yet, has no auth object or has no user. IsCreated is
// asked first so that Instance is not called for a manager that does not exist.
std::shared_ptr<platform::backend::FirebaseUser> CurrentUser() {
    auto* manager = FirebaseScripts::FirebaseManager::IsCreated() ? FirebaseScripts::FirebaseManager::Instance() : nullptr;
    auto auth = manager ? manager->GetAuth() : nullptr;
    return auth ? auth->CurrentUser() : nullptr;
}

bool IsSignedIn() {
    auto* users = Data::UserDataManager::IsCreated() ? Data::UserDataManager::Instance() : nullptr;
    return users && users->IsSignedIn();
}

// Replaces all click handlers of the button, including those added elsewhere. SetupUI runs on
// every enable, so merely adding would make one click run the action several times.
void OneListener(engine::Button* button, D0 handler) {
    if (!button) return;
    button->onClick.Clear();
    button->onClick += std::move(handler);
}

} // namespace

void AccountSettings::Awake() {
    SingleInstance::Awake();
    // A cancelled provider dialog ends the attempt like an error does, so both adapters' cancel
    // events lead to the same clean-up.
    GoogleAuth::OnCancel += D0::Member<&AccountSettings::RemoveListeners>(this);
    FacebookAuth::OnCancel += D0::Member<&AccountSettings::RemoveListeners>(this);
}

// The cancel events are static and outlive this object, so both subscriptions must go before it is
// destroyed. The delegates name the same method and object as in Awake, which is how the events
// find them.
void AccountSettings::OnDestroy() {
    GoogleAuth::OnCancel -= D0::Member<&AccountSettings::RemoveListeners>(this);
    FacebookAuth::OnCancel -= D0::Member<&AccountSettings::RemoveListeners>(this);
    SingleInstance::OnDestroy();
}

void AccountSettings::OnEnable() {
    // Keeping the task lets others wait for the set-up to finish, as the test fixture does before
    // it touches the screen.
    pending = SetupUI();
    rt::Forget(pending, "AccountSettings.SetupUI");
}

void AccountSettings::OnDisable() {
    // A sign-out announced after the screen has closed must not pull the player to the dashboard.
    DashboardManager::OnSetupUnauth -= D0::Member<&AccountSettings::ToDashboard>(this);
    // Must be set directly before the toggle, which uses the flag up. It keeps closing the screen
    // from playing a button click.
    _onDisableSoundOff = true;
    ToggleEmailSetup(false, true);
}

void AccountSettings::InstallDashboardHooks() {
    Dashboard::DashboardHooks::OpenEmailSetup = [](const engine::Ref<AccountSettings>& settings) {
        // The reference is tested when the hook is called, so a call with an absent account screen
        // does nothing.
        if (settings) settings->ToggleEmailSetup(true, true);
    };
}

void AccountSettings::PlayClick() {
    if (auto* sounds = UI::SoundEffects::Instance()) sounds->PlaySound(sounds->uiButton1.Get());
}

void AccountSettings::SetTrigger(const char* trigger) {
    if (accountViewAnimator) accountViewAnimator->SetTrigger(trigger);
}

// --- set-up ---------------------------------------------------------------------------------------

rt::BoundTask<void> AccountSettings::SetupUI() {
    auto ready = FirebaseScripts::FirebaseUtil::WaitForFirebaseAsync(-1);
    co_await ready;
    // The screen may have been closed during the wait. Nothing needs saving then, because the next
    // enable starts a new set-up.
    if (!gameObject()->activeInHierarchy()) co_return;
    // OnAuthButtonPressed sets this animation to None, so every set-up restores it.
    if (auto* ui = UIController::Instance()) ui->ChangeHideAnimation(UIController::View::Account, UIController::HideAnimation::ToRight);
    // Until this has run, the adapter references may be empty, and the link and unlink methods
    // then skip the adapter call.
    if (auto* credentials = CredentialHandler::Instance()) {
        _gAuth = credentials->GoogleAuth;
        _fAuth = credentials->FacebookAuth;
    }
    // While the first load is still running, a signed-in player's screen waits until the dashboard
    // reports that it is configured. Signed-out players, and later enables, go straight on.
    if (!Loading::LoadingHandler::HasFinishedFirstLoad() && IsSignedIn()) {
        rt::TaskCompletionSource<bool> configured;
        // The subscription is held by this block across the wait. TrySetResult allows for the
        // event being raised again after the task is complete.
        rt::Subscription once = DashboardManager::OnUIConfigured->Subscribe(D0([configured]() mutable { configured.TrySetResult(true); }));
        auto wait = configured.Task();
        co_await wait;
    }

    // Read only after the waits, since the user and the reward configuration can change while the
    // coroutine is suspended.
    auto user = CurrentUser();
    auto* users = Data::UserDataManager::IsCreated() ? Data::UserDataManager::Instance() : nullptr;
    auto config = users ? users->UserRewardConfig : nullptr;
    std::string email;
    int points = 0;
    if (user) {
        ULog::Log("AccountSettingsHandler: User is logged in.");
        if (signInContainer) signInContainer->SetActive(false);
        for (auto* shown : {logOutContainer.Get(), changeEmailIcon.Get(), accountContainer.Get(), deleteAccountContainer.Get()})
            if (shown) shown->SetActive(true);
        email = user->Email().empty() ? "N/A" : user->Email();
        // Zero here is only a placeholder when the configuration is absent; the label below then
        // shows question marks instead of a false balance.
        points = config ? config->VantorPoints : 0;
        if (changeEmailIcon)
            OneListener(changeEmailIcon->GetComponent<engine::Button>(),
                        D0::WithKey(this, 1, [this] { ToggleEmailSetup(true, true); }, "ToggleEmailSetup"));
        OneListener(changeEmailCloseButton.Get(), D0::WithKey(this, 2, [this] { ToggleEmailSetup(false, true); }, "ToggleEmailSetup"));
    } else {
        ULog::Log("AccountSettingsHandler: User is not logged in.");
        if (signInContainer) signInContainer->SetActive(true);
        for (auto* hidden : {logOutContainer.Get(), changeEmailIcon.Get(), accountContainer.Get(), deleteAccountContainer.Get()})
            if (hidden) hidden->SetActive(false);
        email = "Not logged in";
    }
    SetEmailText(email);
    SetPointsText(user && !config ? std::string("?? Points") : Helper::Formatting::FormatVantorPoints(points) + " Points");
    for (auto* row : {googleContainer.Get(), facebookContainer.Get()})
        if (row) row->SetActive(user != nullptr);
    if (user) CheckLinkedProviders();
    if (gameVersion)
        gameVersion->SetText(rt::Format("Version: {0}({1}) SDK: {2}", engine::Application::version(), Data::GameConfig::BuildNumber(),
                                        Data::GameConfig::SDKversion()));
    // These lists follow the user data manager, whereas the containers above follow the Firebase
    // user. The two are separate sources, so a change to one test does not carry over to the
    // other.
    const bool signedIn = IsSignedIn();
    for (const auto& object : enabledWhenAuthed)
        if (object) object->SetActive(signedIn);
    for (const auto& object : disabledWhenAuthed)
        if (object) object->SetActive(!signedIn);
}

void AccountSettings::SetEmailText(const std::string& text) {
    for (const auto& label : emailLabels)
        if (label) label->SetText(text);
}

void AccountSettings::SetPointsText(const std::string& text) {
    for (const auto& label : pointLabels)
        if (label) label->SetText(text);
}

// Also false when no container is assigned.
bool AccountSettings::EmailSetupActive() const { return changeEmailContainer && changeEmailContainer->activeSelf(); }

// Prepares the panel before switching its container, so it does not open with an old address or
// error. Closing leaves the text as it is, since the next opening clears it.
void AccountSettings::ToggleEmailSetup(bool active, bool cancellable) {
    engine::Console::Log(rt::Format("AccountSettings: ToggleEmailSetup(active: {0}, cancellable: {1})", active ? "True" : "False",
                                    cancellable ? "True" : "False"));
    // The flag silences exactly one call: it is reset here, so the next toggle clicks again.
    if (_onDisableSoundOff)
        _onDisableSoundOff = false;
    else
        PlayClick();
    if (active) {
        if (changeEmailInputField) changeEmailInputField->SetText("");
        if (changeEmailErrorText) changeEmailErrorText->SetText("");
    }
    // The panel's logic and its close button get the same value; if they differed, the button
    // could offer a way out that the logic does not expect.
    if (changeEmailScript) changeEmailScript->ToggleCancellable(cancellable);
    if (changeEmailCloseButton) changeEmailCloseButton->gameObject()->SetActive(cancellable);
    if (changeEmailContainer) changeEmailContainer->SetActive(active);
}

// --- navigation -----------------------------------------------------------------------------------

void AccountSettings::OnAuthButtonPressed() {
    PlayClick();
    if (auto* ui = UIController::Instance()) {
        // Both animations must be chosen before ToAuth starts the change of view. The account view
        // gets no hide animation while the sign-in view comes in from the right.
        ui->ChangeShowAnimation(UIController::View::Auth, UIController::ShowAnimation::FromRight);
        ui->ChangeHideAnimation(UIController::View::Account, UIController::HideAnimation::None);
        ui->ToAuth();
    }
}

void AccountSettings::ToDashboard() {
    // Unsubscribes first, so one sign-out causes one move, even when the method returns early
    // below for want of a UIController.
    DashboardManager::OnSetupUnauth -= D0::Member<&AccountSettings::ToDashboard>(this);
    if (auto* sounds = UI::SoundEffects::Instance())
        sounds->PlaySound(sounds->uiButton1.Get());
    else
        ULog::LogError("SoundEffects not in scene");
    auto* ui = UIController::Instance();
    if (!ui) {
        ULog::LogError("UIController not in scene");
        return;
    }
    // The opposite directions make this read as going back: the account view leaves to the right
    // while the dashboard enters from the left.
    ui->ChangeHideAnimation(UIController::View::Account, UIController::HideAnimation::ToRight);
    ui->ChangeShowAnimation(UIController::View::Dashboard, UIController::ShowAnimation::FromLeft);
    ui->ToDashboard();
}

void AccountSettings::OnAccountDetailsClicked() {
    // The details page needs a signed-in player, so otherwise the page stays where it is, without
    // a click sound.
    if (!IsSignedIn()) {
        engine::Console::LogError("can't go to account details; not signed in");
        return;
    }
    PlayClick();
    SetTrigger(AccountDetailsTrigger);
}

void AccountSettings::OnBackClicked() {
    PlayClick();
    SetTrigger(CancelTrigger);
}

// Only moves to the first deletion page; nothing is deleted by this step.
void AccountSettings::OnPermanentlyDeleteAccountClicked() {
    PlayClick();
    SetTrigger(BeginDeleteFlowTrigger);
}

void AccountSettings::OnHelpCenterClicked() {
    if (auto* browser = General::WebpageBrowser::Instance())
        browser->OnSupportButtonClicked();
    else
        engine::Console::LogError("no browser in scene");
}

void AccountSettings::OnTermsClicked() {
    if (auto* browser = General::WebpageBrowser::Instance())
        browser->OnDashboardTermsButtonClicked();
    else
        engine::Console::LogError("no browser in scene");
}

// Resets each scroll area under the animator, so that positions from an earlier visit do not carry
// over.
void AccountSettings::OnViewBecameVisible() {
    if (!accountViewAnimator) return;
    for (auto* scroll : accountViewAnimator->GetComponentsInChildren<engine::ScrollRect>(true)) scroll->SetVerticalNormalizedPosition(1);
}

// --- sign-out -------------------------------------------------------------------------------------

void AccountSettings::OnSignOutButtonPressed() {
    ULog::Log("AccountSettings: OnSignOutButtonPressed()");
    // Has to come before SignoutUser, because the event it waits for may be raised in the course
    // of that call. ToDashboard or OnDisable removes it, whichever runs first.
    DashboardManager::OnSetupUnauth += D0::Member<&AccountSettings::ToDashboard>(this);
    SetTrigger(SignOutTrigger);
    ULog::LogEvent("account_signout", "generic_string_param", std::int64_t{1});
    if (auto* users = Data::UserDataManager::Instance()) users->SignoutUser();
    OnUserSignOut->Raise();
}

// --- providers ------------------------------------------------------------------------------------

void AccountSettings::CheckLinkedProviders() {
    // Both start as false, so a missing user or an unlisted provider turns the row to "Not
    // Connected". Other provider ids are logged but change nothing.
    bool facebook = false, google = false;
    if (auto user = CurrentUser())
        for (const auto& provider : user->ProviderData()) {
            ULog::Log("AccountSettings: provider " + provider.ProviderId);
            if (provider.ProviderId == "facebook.com") facebook = true;
            else if (provider.ProviderId == "google.com") google = true;
        }
    FacebookIsLinked(facebook);
    GoogleIsLinked(google);
}

// Sets the click action, picture and text of one row together, so they cannot disagree. With
// Facebook linked, for example, the label reads "Connected" and a click asks for confirmation to
// unlink; when not linked, the same button starts linking.
void AccountSettings::ProviderRow(engine::Button* button, engine::TextLabel* label, bool linked, void (AccountSettings::*unlink)(),
                                  void (AccountSettings::*link)()) {
    if (button) {
        auto action = linked ? unlink : link;
        OneListener(button, D0::WithKey(this, linked ? 3 : 4, [this, action] { (this->*action)(); }, linked ? "ConfirmUnlink" : "Link"));
        if (auto* image = button->GetComponent<engine::Image>()) image->SetSprite(linked ? connected.Get() : notConnected.Get());
    }
    if (label) label->SetText(linked ? "Connected" : "Not Connected");
}

void AccountSettings::FacebookIsLinked(bool link) {
    ProviderRow(facebookButton.Get(), facebookButtonLabel.Get(), link, &AccountSettings::ConfirmUnlinkFb, &AccountSettings::LinkFB);
}

void AccountSettings::GoogleIsLinked(bool link) {
    ProviderRow(googleButton.Get(), googleButtonLabel.Get(), link, &AccountSettings::ConfirmUnlinkGoogle, &AccountSettings::LinkGoogle);
}

// An account must keep at least one way to sign in, so more than one is needed before one may go.
// The "firebase" entry is not counted: "firebase" with "google.com" gives 1 and refuses, and
// adding "facebook.com" gives 2 and allows it. Without a user the count is 0.
bool AccountSettings::CanUnlink() {
    int count = 0;
    if (auto user = CurrentUser())
        for (const auto& provider : user->ProviderData())
            if (provider.ProviderId != "firebase") ++count;
    ULog::Log("AccountHandler: GetCredential() => data size: " + std::to_string(count));
    return count > 1;
}

// Subscribes to the success event of the requested kind and to the shared error event. It is
// called before the adapter, so a result that arrives during the adapter's call is not missed.
void AccountSettings::ListenForLinkOutcome(bool unlinking) {
    if (unlinking)
        CredentialHandler::OnUnlinkComplete += D1::Member<&AccountSettings::OnUnlinkComplete>(this);
    else
        CredentialHandler::OnLinkComplete += D1::Member<&AccountSettings::OnLinkComplete>(this);
    CredentialHandler::OnAuthError0 += D0::Member<&AccountSettings::OnAuthError>(this);
}

void AccountSettings::LinkFB() {
    PlayClick();
    ListenForLinkOutcome(false);
    if (_fAuth) _fAuth->OnLinkAccountButtonPressed();
}

void AccountSettings::LinkGoogle() {
    PlayClick();
    ListenForLinkOutcome(false);
    if (_gAuth) _gAuth->OnLinkAccountButtonPressed();
}

void AccountSettings::ConfirmUnlink(const char* provider, void (AccountSettings::*unlink)()) {
    PlayClick();
    auto alert = std::make_shared<Popups::Alert>(
        rt::Format("Unlink {0}?", provider),
        rt::Format("You won't be able to sign in to Vantor Apps using {0}. Are you sure you want to do this?", provider), true);
    // The alert can outlive the screen, so its button holds a Ref and does nothing once the screen
    // is gone.
    alert->SetPositiveButton("Unlink", [self = engine::Ref<AccountSettings>(this), unlink] {
             if (self) (self.Get()->*unlink)();
         }, true)
        .SetNegativeButton("Cancel", nullptr, true)
        .Show();
}

void AccountSettings::ConfirmUnlinkFb() { ConfirmUnlink("Facebook", &AccountSettings::UnlinkFB); }
void AccountSettings::ConfirmUnlinkGoogle() { ConfirmUnlink("Google", &AccountSettings::UnlinkGoogle); }

void AccountSettings::Unlink(Auth* adapter) {
    // Checked after the player has confirmed and before any subscription is made, so a refusal
    // leaves no listeners behind.
    if (!CanUnlink()) {
        ULog::Log("Not enough providers");
        auto alert = std::make_shared<Popups::Alert>("Can't Unlink", "There must be at least one sign in method set up for the account.", true);
        alert->SetPositiveButton("Okay", nullptr, true).Show();
        return;
    }
    ListenForLinkOutcome(true);
    if (adapter) adapter->OnUnlinkProviderButtonPressed();
}

void AccountSettings::UnlinkFB() { Unlink(_fAuth.Get()); }

void AccountSettings::UnlinkGoogle() {
    PlayClick();
    Unlink(_gAuth.Get());
}

// Ends a successful attempt. The caller has already removed its own success handler, and the error
// handler goes here, so a later error does not reach this finished attempt.
void AccountSettings::AnnounceLinkChange(const char* title, std::string message) {
    CredentialHandler::OnAuthError0 -= D0::Member<&AccountSettings::OnAuthError>(this);
    auto alert = std::make_shared<Popups::Alert>(title, std::move(message), true);
    // The rows are read again from the user's provider list when the alert closes, so until then
    // they still show the old state behind it.
    alert->SetPositiveButton("Okay", nullptr, true).SetOnDismiss([self = engine::Ref<AccountSettings>(this)] {
        if (self) self->CheckLinkedProviders();
    });
    alert->Show();
}

// The event's argument is put into the message as the provider's name; "Google" gives "You can now
// sign in to all Vantor Apps using Google!".
void AccountSettings::OnLinkComplete(std::string arg) {
    CredentialHandler::OnLinkComplete -= D1::Member<&AccountSettings::OnLinkComplete>(this);
    AnnounceLinkChange("Account Connected", rt::Format("You can now sign in to all Vantor Apps using {0}!", arg));
}

void AccountSettings::OnUnlinkComplete(std::string arg) {
    CredentialHandler::OnUnlinkComplete -= D1::Member<&AccountSettings::OnUnlinkComplete>(this);
    AnnounceLinkChange("Account Unlinked", rt::Format("You have successfully unlinked your account from {0}.", arg));
}

// Serves errors and, through RemoveListeners, cancellations. It does not know whether a link or an
// unlink was under way, so it removes both success handlers and relies on removing an absent one
// being harmless. It shows no message itself.
void AccountSettings::OnAuthError() {
    CredentialHandler::OnAuthError0 -= D0::Member<&AccountSettings::OnAuthError>(this);
    CredentialHandler::OnLinkComplete -= D1::Member<&AccountSettings::OnLinkComplete>(this);
    // Also the unlink's, so that the next unlink is announced once.
    CredentialHandler::OnUnlinkComplete -= D1::Member<&AccountSettings::OnUnlinkComplete>(this);
}

} // namespace VantorSDK::Scripts::Account
