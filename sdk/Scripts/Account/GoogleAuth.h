#pragma once
// The provider adapter for Google accounts: it runs the Google sign-in plugin's account picker, turns the
// account's id token into a credential of the authentication service and hands it to CredentialHandler
// through its static events (AuthAdapterEvents). It signs out of the plugin after an error of the
// following sign-in and when the player signs out on the account screen; it never calls the
// authentication service itself. Main thread only: the picker's answer is moved there first.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/signin/IGoogleSignIn.h"
#include "runtime/Task.h"
#include "runtime/TaskCombinators.h"
#include "runtime/TypeName.h"
#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/Account/AuthAdapterEvents.h"
#include "sdk/Scripts/Account/AuthAttempt.h"

#include <optional>
#include <string>

namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::Account {

class GoogleAuth : public Auth, public AuthAdapterEvents<GoogleAuth> {
public:
    enum class AuthActionType : int { Link = 0, Auth = 1, Reauth = 2, Unlink = 3 };
    using GoogleSignInUser = platform::signin::GoogleSignInUser;

    AuthActionType AuthAction = AuthActionType::Auth;
    Credential _credential;
    std::string _email;
    std::optional<platform::signin::GoogleSignInConfiguration> _configuration;
    engine::Ref<FirebaseScripts::FirebaseManager> _firebaseManager;
    bool _linkAccount = false;

    // The backend project's OAuth web client id for the build's environment (a deployment setting).
    static std::string WebClientID();
    // For one environment: "" with an error line for the emulator; ArgumentOutOfRangeException for a
    // value that is no environment.
    static std::string WebClientIDFor(SharedSDK::Scripts::Build::EnvironmentType environment);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnReauthenticateAccount() override;
    void OnAuthButtonPressed(std::string loginHint) override;
    void OnLinkAccountButtonPressed() override;
    void OnUnlinkProviderButtonPressed() override;
    // Signs out of the plugin; the plugin's failure is logged and passed on.
    void SignOut() override;
    void LoginAndLink(std::string password) override;
    std::string GetAuthName() override { return "Google"; }
    std::string GetCurrEmail() override { return _email; }

    // Hands the configuration to the plugin (made first when absent); false when it could not be made
    // (OnCancel was raised).
    bool GoogleConfig();
    // Revokes the app's access in the plugin.
    void OnDisconnect();
    // A silent plugin sign-in with the stored configuration.
    void OnLoginSilently();
    void OnAuthenticationFinished(rt::Settled<GoogleSignInUser> result);

    // The last picker or silent sign-in, until its answer has been handled (tests wait on it).
    rt::Task<void> pending;

private:
    engine::Routine WaitAndConfigure();
    void StartPicker();
    static rt::BoundTask<> Finish(engine::Ref<GoogleAuth> self, rt::Task<GoogleSignInUser> signIn);
    void SignOutQuietly();

    AuthAttempt _attempt;
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::GoogleAuth, "VantorSDK.Scripts.Account.GoogleAuth")
