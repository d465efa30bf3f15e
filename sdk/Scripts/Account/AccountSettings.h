#pragma once
// The account screen of the dashboard: the signed-in address and balance, the Google and Facebook rows
// with their link state, the version line, sign-out, help and terms, the change-e-mail panel (whose
// logic is ChangeEmail) and the entry into account deletion; signed out, only a sign-in entry. Its
// sub-pages (overview, details, deletion) move through the account animator's triggers; the main views
// through UIController. A per-scene single instance on the account view. Main thread only.
#include "engine/Ref.h"
#include "engine/RunStatic.h"
#include "runtime/BoundTask.h"
#include "runtime/Event.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class GameObject;
class InputField;
class Sprite;
class TextLabel;
} // namespace engine

namespace VantorSDK::Scripts::Account {

class Auth;
class ChangeEmail;

class AccountSettings : public General::SingleInstance<AccountSettings> {
public:
    using AccountUIEvent = rt::Event<>;
    using GameObjectRef = engine::Ref<engine::GameObject>;
    using TextRef = engine::Ref<engine::TextLabel>;
    using ButtonRef = engine::Ref<engine::Button>;

    static constexpr const char* SignOutTrigger = "Sign Out";
    static constexpr const char* AccountDetailsTrigger = "Account Details";
    static constexpr const char* CancelTrigger = "Cancel";
    static constexpr const char* BeginDeleteFlowTrigger = "Begin Delete Flow";

    // Raised when the player signs out from this screen; the provider adapters sign their SDKs out.
    static inline engine::RunStatic<AccountUIEvent> OnUserSignOut{engine::kPrepared, &General::WithEmptyHandler};

    // Editor fields.
    engine::Ref<engine::Animator> accountViewAnimator;
    GameObjectRef accountContainer, signInContainer, logOutContainer, deleteAccountContainer;
    std::vector<TextRef> emailLabels, pointLabels;
    GameObjectRef changeEmailIcon;
    engine::Ref<ChangeEmail> changeEmailScript;
    GameObjectRef changeEmailContainer;
    engine::Ref<engine::InputField> changeEmailInputField;
    TextRef changeEmailErrorText;
    ButtonRef changeEmailCloseButton;
    GameObjectRef googleContainer;
    ButtonRef googleButton;
    TextRef googleButtonLabel;
    GameObjectRef facebookContainer;
    ButtonRef facebookButton;
    TextRef facebookButtonLabel;
    // Laid out, never updated here.
    GameObjectRef appleContainer;
    ButtonRef appleButton;
    TextRef appleButtonLabel;
    engine::Ref<engine::Sprite> connected, notConnected;
    std::vector<GameObjectRef> enabledWhenAuthed, disabledWhenAuthed;
    TextRef gameVersion;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- set-up and navigation ---
    // Runs every time the screen is enabled; the task of the last run is kept in pending.
    rt::BoundTask<void> SetupUI();
    rt::Task<void> pending;
    void ToggleEmailSetup(bool active, bool cancellable);
    // The dashboard opens the e-mail set-up through its hooks (Dashboard::DashboardHooks); set at start-up.
    static void InstallDashboardHooks();
    void OnAuthButtonPressed();
    void ToDashboard();
    void OnAccountDetailsClicked();
    void OnBackClicked();
    void OnPermanentlyDeleteAccountClicked();
    void OnHelpCenterClicked();
    void OnTermsClicked();
    void OnViewBecameVisible();
    void SetEmailText(const std::string& text);
    void SetPointsText(const std::string& text);

    // --- sign-out ---
    void OnSignOutButtonPressed();

    // --- providers ---
    void CheckLinkedProviders();
    void FacebookIsLinked(bool link);
    void GoogleIsLinked(bool link);
    bool CanUnlink();
    void LinkFB();
    void LinkGoogle();
    void ConfirmUnlinkFb();
    void ConfirmUnlinkGoogle();
    void UnlinkFB();
    void UnlinkGoogle();
    void OnLinkComplete(std::string arg);
    void OnUnlinkComplete(std::string arg);
    void OnAuthError();
    void RemoveListeners() { OnAuthError(); }

    // The e-mail change panel is open, and whether it can be closed (read by the dashboard's tests).
    bool EmailSetupActive() const;

private:
    void PlayClick();
    void SetTrigger(const char* trigger);
    void ProviderRow(engine::Button* button, engine::TextLabel* label, bool linked, void (AccountSettings::*unlink)(),
                     void (AccountSettings::*link)());
    void ConfirmUnlink(const char* provider, void (AccountSettings::*unlink)());
    void ListenForLinkOutcome(bool unlinking);
    void Unlink(Auth* adapter);
    void AnnounceLinkChange(const char* title, std::string message);

    engine::Ref<Auth> _gAuth, _fAuth, _aAuth;
    bool _onDisableSoundOff = false;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AccountSettings, "VantorSDK.Scripts.Account.AccountSettings")
