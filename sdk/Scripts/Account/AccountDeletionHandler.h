#pragma once
// The deletion pages of the account view: a warning, a challenge where the player types
// "Delete-my-account", a final confirmation and a closing page. The deletion is one "deleteAccount" call;
// when the backend first demands an e-mailed code, the shared code screen takes it through
// DeleteAccountVerification. On the closing page's button the last e-mail used is forgotten, every local
// notification cancelled and the player signed out. Main thread only.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "runtime/BoundTask.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Data/Model/ActionRequestResult.h"

#include <string>

namespace engine {
class Animator;
class Button;
class GameObject;
class InputField;
} // namespace engine

namespace VantorSDK::Scripts::Account {

class AccountDeletionHandler : public engine::Component {
public:
    static constexpr const char* kDELETE_ACCOUNT_FUNC = "deleteAccount";
    static constexpr const char* kUI_DELETE_CHALLENGE = "Delete-my-account";
    static constexpr const char* NextTrigger = "Next";
    static constexpr const char* CancelTrigger = "Cancel";
    static constexpr const char* AccountDetailsTrigger = "To Account Details";

    // Editor fields.
    engine::Ref<engine::Animator> accountViewAnimator;
    engine::Ref<engine::GameObject> loading;
    engine::Ref<engine::InputField> deleteChallenge;
    engine::Ref<engine::Button> submitDeleteChallenge;

    // The last deletion started (tests wait on it).
    rt::Task<void> pending;

    // --- bound to the pages' buttons ---
    void OnStartDeleteAccountSequence();
    void OnUserChangedChallengeText();
    void OnUiChallengeSubmitted();
    void OnCancelDeleteAccount();
    void OnConfirmDeleteForever();
    void OnUserAccountClosed();

    rt::BoundTask<void> ConfirmDeleteForever();
    rt::BoundTask<Data::Model::DeleteAccountResult> DeleteAccount();
    static rt::Task<Data::Model::DeleteAccountResult> DeleteAccountWithVerification(Data::Model::ActionRequestResult deleteAccountResult);
    void HandleAccountDeleted();
    void SomethingWentWrongAbort(const std::string& title);

private:
    void PlayClick();
    void SetTrigger(const char* trigger);
    void ToggleLoading(bool active);
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::AccountDeletionHandler, "VantorSDK.Scripts.Account.AccountDeletionHandler")
