#pragma once
// The one owner of sign-in against the authentication service: e-mail sign-up and log-in, provider
// credentials (Google, Facebook), custom tokens (Apple through the web page), linking, unlinking and
// re-authentication, and custom tokens for the signed-in user. Screens and adapters raise events or call
// it and learn the outcome from its static events; it records the last address and provider used on the
// device and sends the sign-in analytics events. A scene component, reached through Instance().
//
// Every request continues on the main thread, so its events are raised there. Requests are not
// serialised: a second operation may start while one runs, and Provider then belongs to the later one.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/RunStatic.h"
#include "platform/backend/Credential.h"
#include "platform/backend/FirebaseException.h"
#include "runtime/Event.h"
#include "runtime/Task.h"
#include "runtime/TaskCombinators.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/Account/Auth.h"
#include "sdk/Scripts/General/AuthCompleteEvents.h"
#include "sdk/Scripts/General/EmptyHandler.h"
#include "sdk/Scripts/General/SingleInstance.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace platform::backend {
class FirebaseAuth;
class FirebaseUser;
} // namespace platform::backend

namespace VantorSDK::Scripts::FirebaseScripts {
class FirebaseManager;
}

namespace VantorSDK::Scripts::Account {

class CredentialHandler : public General::SingleInstance<CredentialHandler>,
                          public AuthCompleteEvents<CredentialHandler> {
public:
    using Credential = platform::backend::Credential;
    using AuthError = platform::backend::AuthError;
    using User = std::shared_ptr<platform::backend::FirebaseUser>;
    using AuthEvents0 = rt::Event<>;
    using AuthEvents1 = rt::Event<std::string>;
    using AuthErrorEvents1 = rt::Event<AuthError>;

    static constexpr const char* kCREATE_CUSTOM_TOKEN_FUNC = "customAuthToken";

    // Layout references to the three adapters; the sign-in view reads the first two.
    engine::Ref<Auth> GoogleAuth;
    engine::Ref<Auth> FacebookAuth;
    engine::Ref<Auth> AppleAuth;
    // Taken once the backend connection is ready.
    std::shared_ptr<platform::backend::FirebaseAuth> auth;
    engine::Ref<FirebaseScripts::FirebaseManager> firebaseManager;
    // The provider name of the operation in progress; never cleared.
    std::string Provider;

    // --- static events ---
    // Every successful sign-in (not a re-authentication) raises OnAuthComplete (AuthCompleteEvents').
    // A provider was linked or removed: the provider name.
    static inline engine::RunStatic<AuthEvents1> OnLinkComplete{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents1> OnUnlinkComplete{engine::kPrepared, &General::WithEmptyHandler};
    // An error this component does not show: the sign-in view shows it.
    static inline engine::RunStatic<AuthErrorEvents1> OnAuthError1{engine::kPrepared, &General::WithEmptyHandler};
    // A sign-up succeeded (before its OnAuthComplete).
    static inline engine::RunStatic<AuthEvents0> OnTermsAgreed{engine::kPrepared, &General::WithEmptyHandler};
    // An error this component has already shown to the player.
    static inline engine::RunStatic<AuthEvents0> OnAuthError0{engine::kPrepared, &General::WithEmptyHandler};
    static inline engine::RunStatic<AuthEvents0> OnReauthComplete{engine::kPrepared, &General::WithEmptyHandler};

    // --- stored preferences ("lastEmailSignedIn", "lastProviderSignedIn"): "" when absent ---
    static std::string LastEmailSignedIn();
    static void SetLastEmailSignedIn(const std::string& email);
    static std::string LastProviderSignedIn();
    static void SetLastProviderSignedIn(const std::string& provider);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- operations; each runs to its end on its own and reports through the events ---
    void SignUp(std::string email, std::string password);
    void Login(std::string email, std::string password);
    void OnAuth(Credential credential, std::string provider, std::string email);
    void OnGoogleAuth(Credential credential, std::string provider, std::string email);
    void LoginAndLink(Credential credential, std::string provider, std::string email, std::string password);
    void LinkAccount(Credential credential, std::string provider);
    void UnlinkAccount(Credential credential, std::string providerID);
    void ReauthenticateUser(Credential credential, std::string provider);
    void LoginWithCustomToken(std::string token, bool isReauthenticating, std::string providerName);
    // The signed-in user, or null when the sign-in failed (the failure is handled). No event, no preference.
    rt::Task<User> SignInWithCustomToken(std::string token);
    // A custom sign-in token for the signed-in user from "customAuthToken". Fails with
    // InvalidOperationException "user must be signed in" or "failed to retrieve uid", with
    // FormatException "empty or null token", or with the call's failure.
    static rt::Task<std::string> FetchCustomToken();
    // The web page linked Apple to the signed-in user.
    static void LinkedAppleUsingWeb();
    // The last provider from the address's first sign-in method (not the account's own entry).
    void NewLastProvider(std::string email);

    // The same operations as tasks that end when the operation has (tests wait on them).
    rt::Task<void> SignUpAsync(std::string email, std::string password);
    rt::Task<void> LoginAsync(std::string email, std::string password);
    rt::Task<void> OnAuthAsync(Credential credential, std::string provider, std::string email);
    rt::Task<void> OnGoogleAuthAsync(Credential credential, std::string provider, std::string email);
    rt::Task<void> LoginAndLinkAsync(Credential credential, std::string provider, std::string email, std::string password);
    rt::Task<void> LinkAccountAsync(Credential credential, std::string provider);
    rt::Task<void> UnlinkAccountAsync(Credential credential, std::string providerID);
    rt::Task<void> ReauthenticateUserAsync(Credential credential, std::string provider);
    rt::Task<void> LoginWithCustomTokenAsync(std::string token, bool isReauthenticating, std::string providerName);
    rt::Task<void> NewLastProviderAsync(std::string email);

    // True when the request succeeded; a cancelled one is logged, a failed one handled (HandleFirebaseError).
    template <class T>
    bool HandleTaskCompletion(const rt::Settled<T>& outcome) {
        return HandleOutcome(outcome.Succeeded(), outcome.IsCanceled(), outcome.Failure());
    }
    // Shows or passes on an authentication failure (the error table).
    void HandleFirebaseError(const std::exception_ptr& e);

private:
    engine::Routine WaitAndSubscribe();
    void Subscribe(bool on);
    bool HandleOutcome(bool succeeded, bool canceled, const std::exception_ptr& failure);
    static void ShowError(const char* title, const std::string& message);
};

} // namespace VantorSDK::Scripts::Account

RT_TYPE_NAME(VantorSDK::Scripts::Account::CredentialHandler, "VantorSDK.Scripts.Account.CredentialHandler")
