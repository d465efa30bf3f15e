/*
 * Turns the sign-up, login, link, unlink and re-authentication events of the account screens into
 * requests to the authentication client. An event reaches a void entry point, which starts the
 * matching Async method, and that creates a coroutine holding a reference to this handler. The
 * sign-in, link and unlink runs record and announce a result only after their request succeeded;
 * failures end in a log line, an alert or an error event. Provider is shared by the runs: it is
 * set before a provider's request and read afterwards for events and alert texts, so overlapping
 * runs overwrite each other's value.
 */
#include "sdk/Scripts/Account/CredentialHandler.h"

#include "runtime/TaskForget.h"
#include "sdk/Scripts/Account/Subscription.h"

#include "engine/PlayerPrefs.h"
#include "platform/backend/FirebaseAuth.h"
#include "platform/backend/FirebaseUser.h"
#include "runtime/Enum.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Scripts/Account/AuthHandler.h"
#include "sdk/Scripts/Account/ChangeEmail.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/Constants/Providers.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/Extensions/DictionaryExtensions.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseManager.h"
#include "sdk/Scripts/FirebaseScripts/FirebaseUtil.h"
#include "sdk/Scripts/General/Alert.h"
#include "sdk/Scripts/Logging/ULog.h"
#include "sdk/Scripts/Measurement/TimingMeasurement.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace VantorSDK::Scripts::Account {

using FirebaseScripts::FirebaseManager;
using FirebaseScripts::FirebaseUtil;
using Logging::ULog;
using platform::backend::FirebaseException;
using Self = engine::Ref<CredentialHandler>;

namespace {

bool Has(const std::vector<std::string>& list, const char* id) { return std::find(list.begin(), list.end(), id) != list.end(); }

// Accepts a null user, which LinkedAppleUsingWeb can pass when no manager, client or signed-in
// user is there.
std::string UserLine(const CredentialHandler::User& user) {
    return user ? user->DisplayName() + " (" + user->UserId() + ")" : std::string("(no user)");
}

void AccountEvent(const char* name, const std::string& provider) { ULog::LogEvent(name, "provider", provider); }

// A request of the authentication client that could not be sent: its failure as a task.
template <class T>
rt::Task<T> NoClient() {
    // Callers get a failed task instead of a null one, so a missing client follows the same path
    // as a rejected request. The exception is not a FirebaseException, so HandleFirebaseError
    // answers it with the general "Something went wrong..." alert. The link and unlink runs also
    // use it when nobody is signed in.
    return rt::FromException<T>(std::make_exception_ptr(rt::InvalidOperationException("the authentication client is not ready")));
}

} // namespace

// --- stored preferences ------------------------------------------------------------------------------

std::string CredentialHandler::LastEmailSignedIn() {
    // An empty string means that no address has been stored yet.
    return engine::PlayerPrefs::GetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, "");
}

void CredentialHandler::SetLastEmailSignedIn(const std::string& email) {
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_EMAIL_SIGNED_IN, email);
    engine::PlayerPrefs::Save();
    // The value is read back from the preferences, so the line shows what was really stored rather
    // than what was passed in.
    ULog::Log("Last email set to " + LastEmailSignedIn() + ".");
}

std::string CredentialHandler::LastProviderSignedIn() {
    return engine::PlayerPrefs::GetString(Constants::Prefs::LAST_PROVIDER_SIGNED_IN, "");
}

void CredentialHandler::SetLastProviderSignedIn(const std::string& provider) {
    engine::PlayerPrefs::SetString(Constants::Prefs::LAST_PROVIDER_SIGNED_IN, provider);
    engine::PlayerPrefs::Save();
    ULog::Log("Last provider set to " + LastProviderSignedIn() + ".");
}

// --- lifecycle -----------------------------------------------------------------------------------------

void CredentialHandler::Awake() {
    SingleInstance::Awake();
    // The manager may not be usable yet at this point; WaitAndSubscribe looks for it again and
    // waits until it is ready.
    firebaseManager = FirebaseManager::Instance();
}

void CredentialHandler::Start() { StartCoroutine(WaitAndSubscribe()); }

void CredentialHandler::OnDestroy() {
    // The events are static and outlive this component, while the delegates are bound to this.
    // They have to go before the base class finishes, or a later event would call a destroyed
    // handler. This also runs when the wait never ended and nothing was subscribed.
    Subscribe(false);
    SingleInstance::OnDestroy();
}

// Polls until the manager exists and reports ready, giving control back between two looks. Events
// raised before that are not heard by this handler, because the subscriptions are made only at the
// end.
engine::Routine CredentialHandler::WaitAndSubscribe() {
    while (!firebaseManager || !firebaseManager->IsReady()) {
        // Instance is asked for only once the manager has been created, so the wait itself does
        // not depend on it existing.
        if (!firebaseManager && FirebaseManager::IsCreated()) firebaseManager = FirebaseManager::Instance();
        co_yield nullptr;
    }
    // The client is stored before the subscriptions, since an event may start a request at once
    // and the runs read auth when they begin.
    auth = firebaseManager->GetAuth();
    Subscribe(true);
}

// One list serves both directions, so each delegate added with true is removed with false. A new
// event belongs here and not in WaitAndSubscribe, or OnDestroy would leave it behind.
void CredentialHandler::Subscribe(bool on) {
    using D2 = rt::Delegate<Credential, std::string>;
    using D3 = rt::Delegate<Credential, std::string, std::string>;
    using D4 = rt::Delegate<Credential, std::string, std::string, std::string>;
    using DE = rt::Delegate<std::string, std::string>;
    SetSubscribed(*Account::FacebookAuth::OnAuth, D3::Member<&CredentialHandler::OnAuth>(this), on);
    // Google has an entry point of its own because its sign-in first looks up the methods of the
    // address; Facebook goes straight to the plain credential sign-in.
    SetSubscribed(*Account::GoogleAuth::OnAuth, D3::Member<&CredentialHandler::OnGoogleAuth>(this), on);
    SetSubscribed(*Account::FacebookAuth::OnLink, D2::Member<&CredentialHandler::LinkAccount>(this), on);
    SetSubscribed(*Account::GoogleAuth::OnLink, D2::Member<&CredentialHandler::LinkAccount>(this), on);
    SetSubscribed(*Account::FacebookAuth::OnUnlink, D2::Member<&CredentialHandler::UnlinkAccount>(this), on);
    SetSubscribed(*Account::GoogleAuth::OnUnlink, D2::Member<&CredentialHandler::UnlinkAccount>(this), on);
    SetSubscribed(*Account::FacebookAuth::OnLoginAndLink, D4::Member<&CredentialHandler::LoginAndLink>(this), on);
    SetSubscribed(*Account::GoogleAuth::OnLoginAndLink, D4::Member<&CredentialHandler::LoginAndLink>(this), on);
    SetSubscribed(*Account::FacebookAuth::OnReauth, D2::Member<&CredentialHandler::ReauthenticateUser>(this), on);
    SetSubscribed(*Account::GoogleAuth::OnReauth, D2::Member<&CredentialHandler::ReauthenticateUser>(this), on);
    // The password step of the e-mail panel joins the providers here: it brings a credential too,
    // so the same re-authentication serves all three.
    SetSubscribed(*ChangeEmail::OnPasswordReauth, D2::Member<&CredentialHandler::ReauthenticateUser>(this), on);
    SetSubscribed(*AuthHandler::OnSignUp, DE::Member<&CredentialHandler::SignUp>(this), on);
    SetSubscribed(*AuthHandler::OnLogin, DE::Member<&CredentialHandler::Login>(this), on);
}

// --- fire-and-forget entry points (every failure is handled inside) ------------------------------------

void CredentialHandler::SignUp(std::string email, std::string password) {
    rt::Forget(SignUpAsync(std::move(email), std::move(password)), "CredentialHandler.SignUp");
}
void CredentialHandler::Login(std::string email, std::string password) {
    rt::Forget(LoginAsync(std::move(email), std::move(password)), "CredentialHandler.Login");
}
void CredentialHandler::OnAuth(Credential credential, std::string provider, std::string email) {
    rt::Forget(OnAuthAsync(std::move(credential), std::move(provider), std::move(email)),
               "CredentialHandler.OnAuth");
}
void CredentialHandler::OnGoogleAuth(Credential credential, std::string provider, std::string email) {
    rt::Forget(OnGoogleAuthAsync(std::move(credential), std::move(provider), std::move(email)),
               "CredentialHandler.OnGoogleAuth");
}
void CredentialHandler::LoginAndLink(Credential credential, std::string provider, std::string email,
                                     std::string password) {
    rt::Forget(
        LoginAndLinkAsync(std::move(credential), std::move(provider), std::move(email), std::move(password)),
        "CredentialHandler.LoginAndLink");
}
void CredentialHandler::LinkAccount(Credential credential, std::string provider) {
    rt::Forget(LinkAccountAsync(std::move(credential), std::move(provider)), "CredentialHandler.LinkAccount");
}
void CredentialHandler::UnlinkAccount(Credential credential, std::string providerID) {
    rt::Forget(UnlinkAccountAsync(std::move(credential), std::move(providerID)),
               "CredentialHandler.UnlinkAccount");
}
void CredentialHandler::ReauthenticateUser(Credential credential, std::string provider) {
    rt::Forget(ReauthenticateUserAsync(std::move(credential), std::move(provider)),
               "CredentialHandler.ReauthenticateUser");
}
void CredentialHandler::LoginWithCustomToken(std::string token, bool isReauthenticating,
                                             std::string providerName) {
    rt::Forget(LoginWithCustomTokenAsync(std::move(token), isReauthenticating, std::move(providerName)),
               "CredentialHandler.LoginWithCustomToken");
}
void CredentialHandler::NewLastProvider(std::string email) {
    rt::Forget(NewLastProviderAsync(std::move(email)), "CredentialHandler.NewLastProvider");
}

// --- the operations ------------------------------------------------------------------------------------
// Each coroutine is bound to its component: a handler destroyed while a request runs stops there.

namespace {

// Waits for a request, timed under its name.
template <class T>
auto Timed(rt::Task<T> request, const char* name) {
    // Awaiting the result does not throw for a failed or cancelled request. The outcome carries
    // that as a value, and the run decides whether it ends, only logs or goes on.
    return rt::Settle(Measurement::TimingMeasurement::Profiled(std::move(request), std::string(name)));
}

// Null has two causes that callers cannot tell apart: there is no client, or there is a client but
// nobody is signed in.
CredentialHandler::User CurrentUserOf(const Self& self) { return self->auth ? self->auth->CurrentUser() : nullptr; }

// Everything after the check depends on the account existing, including the agreement to the
// terms. The e-mail and provider are stored before OnAuthComplete, so its listeners already read
// the new values.
rt::BoundTask<void> SignUpRun(Self self, std::string email, std::string password) {
    auto request = self->auth ? self->auth->CreateUserWithEmailAndPasswordAsync(email, password) : NoClient<CredentialHandler::User>();
    auto outcome = co_await Timed(request, "createUserWithEmailAndPasswordAsync");
    if (!self->HandleTaskCompletion(outcome)) co_return;
    const auto& user = outcome.Value();
    CredentialHandler::OnTermsAgreed->Raise();
    ULog::Log("CredentialHandler: user created: " + UserLine(user));
    AccountEvent("account_auth", Constants::Providers::Names::Password);
    CredentialHandler::SetLastEmailSignedIn(email);
    CredentialHandler::SetLastProviderSignedIn(Constants::Providers::Names::Password);
    CredentialHandler::OnAuthComplete->Raise(user->UserId());
}

// Signs in with e-mail and password and records it; the user, or null once the failure is handled.
rt::BoundTask<CredentialHandler::User> PasswordSignIn(Self self, std::string email, std::string password, bool linking) {
    auto request = self->auth ? self->auth->SignInWithEmailAndPasswordAsync(email, password) : NoClient<CredentialHandler::User>();
    auto outcome = co_await Timed(request, "SignInWithEmailAndPasswordAsync");
    // The linking flag changes nothing but this log line; the sign-in itself is the same for both
    // callers.
    if (linking) ULog::Log(rt::Format("LoginAndLink: taskComplete {0}", outcome.Succeeded() ? "True" : "False"));
    if (!self->HandleTaskCompletion(outcome)) co_return nullptr;
    const auto& user = outcome.Value();
    ULog::Log(rt::Format("User signed in successfully: {0} ({1})", user->DisplayName(), user->UserId()));
    AccountEvent("account_auth", Constants::Providers::Names::Password);
    CredentialHandler::SetLastEmailSignedIn(email);
    CredentialHandler::SetLastProviderSignedIn(Constants::Providers::Names::Password);
    // OnAuthComplete is left to the caller on purpose of the flow: LoginRun raises it, while
    // LoginAndLinkRun goes on to link and announces that instead.
    co_return user;
}

rt::BoundTask<void> LoginRun(Self self, std::string email, std::string password) {
    ULog::Log("CredentialHandler -- Login");
    auto signIn = PasswordSignIn(self, email, password, false);
    auto user = co_await signIn;
    // A null user means the failure has already been reported, so there is nothing more to show
    // here.
    if (!user) co_return;
    CredentialHandler::OnAuthComplete->Raise(user->UserId());
}

// Signs in with a provider's credential and records it; true on success.
rt::BoundTask<bool> CredentialSignIn(Self self, CredentialHandler::Credential credential, std::string email) {
    // The provider name is taken from self->Provider and not from a parameter, so a caller must
    // set it before this coroutine runs. OnAuthAsync and OnGoogleAuthRun both do.
    ULog::Log("CredentialHandler: Login(" + self->Provider + ")");
    auto request = self->auth ? self->auth->SignInWithCredentialAsync(credential) : NoClient<CredentialHandler::User>();
    auto outcome = co_await Timed(request, "SignInWithCredentialAsync");
    if (!self->HandleTaskCompletion(outcome)) co_return false;
    const auto& user = outcome.Value();
    ULog::Log("CredentialHandler: Authcallback() => User signed in successfully: " + UserLine(user));
    AccountEvent("account_auth", self->Provider);
    // This is the address that came with the credential, not the one of the signed-in account;
    // CustomTokenRun stores the account's own.
    CredentialHandler::SetLastEmailSignedIn(email);
    CredentialHandler::SetLastProviderSignedIn(self->Provider);
    ULog::Log("Start call to update dashboard");
    CredentialHandler::OnAuthComplete->Raise(user->UserId());
    co_return true;
}

rt::BoundTask<void> OnAuthRun(Self self, CredentialHandler::Credential credential, std::string email) {
    // The result can be dropped because CredentialSignIn has already announced the success or
    // handled the failure.
    auto signIn = CredentialSignIn(self, std::move(credential), std::move(email));
    bool signedIn = co_await signIn;
    (void)signedIn;
}

// Removes the unverified "password" method of the signed-in user and keeps its address as the e-mail.
rt::BoundTask<void> UnlinkUnverifiedEmail(Self self, std::string email) {
    std::exception_ptr failure;
    // Both requests share one try block, so a failed unlink skips the address update. The other
    // way round is possible: the password can be gone while the update fails.
    try {
        auto user = CurrentUserOf(self);
        if (!user) throw rt::InvalidOperationException("nobody is signed in");
        auto request = user->UnlinkAsync(Constants::Providers::IDs::Password);
        auto unlink = Measurement::TimingMeasurement::Profiled(request, std::string("UnlinkAsync"));
        auto unlinked = co_await unlink;
        (void)unlinked;
        ULog::Log("CredentialHandler: HandleGmailCredential() => Successfully unlinked password provider");
        auto change = user->UpdateEmailAsync(email);
        auto update = Measurement::TimingMeasurement::Profiled(change, std::string("UpdateEmailAsync"));
        co_await update;
        ULog::Log("CredentialHandler: HandleGmailCredential() => Successfully updated email after unlinking");
    } catch (...) {
        failure = std::current_exception();
    }
    // A failure here is only logged. The sign-in was already announced by CredentialSignIn, and
    // the player stays signed in with Google.
    if (failure) ULog::LogError(rt::Format("Unable to unlink email {0} with error {1}", email, rt::ExceptionToString(failure)));
}

// Looks up the methods of the address, signs in with Google, and afterwards removes a password
// method if the lookup called for it. Each step waits for the one before.
rt::BoundTask<void> OnGoogleAuthRun(Self self, CredentialHandler::Credential credential, std::string provider, std::string email) {
    self->Provider = provider;
    ULog::Log("CredentialHandler -- CheckifGmailExists");
    // The lookup has to precede the sign-in, because it must tell which methods the address had
    // before this Google credential was used.
    auto lookup = self->auth ? self->auth->FetchProvidersForEmailAsync(email) : NoClient<std::vector<std::string>>();
    auto methods = co_await Timed(lookup, "FetchProvidersForEmailAsync");
    // A password account that Google now vouches for loses its unverified password; a failed lookup
    // still signs in.
    bool unlinkEmail = false;
    if (methods) {
        // True only for a password without Google. A list of just the password gives true;
        // password and Google together give false, as do Google alone and an empty list.
        unlinkEmail = Has(methods.Value(), Constants::Providers::IDs::Password) &&
                      !Has(methods.Value(), Constants::Providers::IDs::Google);
    } else {
        ULog::LogError("CredentialHandler: CheckifGmailExists failed: " + rt::ExceptionMessage(methods.Failure()));
    }
    // The address is copied here, not moved like the credential, because the unlinking below still
    // needs it.
    auto signIn = CredentialSignIn(self, std::move(credential), email);
    bool signedIn = co_await signIn;
    if (!signedIn || !unlinkEmail) co_return;
    ULog::Log("CredentialHandler: HandleGmailCredential() => Starting process of unlinking password provider");
    auto unlink = UnlinkUnverifiedEmail(self, email);
    co_await unlink;
}

rt::BoundTask<void> LinkAccountRun(Self self, CredentialHandler::Credential credential, std::string provider) {
    ULog::Log("CredentialHandler: LinkAccount(" + provider + ")");
    ULog::Log("credential provider: " + credential.Provider());
    self->Provider = provider;
    auto user = CurrentUserOf(self);
    // With nobody signed in the request is a failed task, so the run stops at the check below like
    // any other failed link.
    auto request = user ? user->LinkWithCredentialAsync(credential) : NoClient<CredentialHandler::User>();
    auto outcome = co_await Timed(request, "LinkWithCredentialAsync");
    if (!self->HandleTaskCompletion(outcome)) {
        ULog::LogError("failed to link with credentials");
        co_return;
    }
    AccountEvent("account_link", self->Provider);
    ULog::Log("CredentialHandler: linked " + UserLine(outcome.Value()));
    ULog::Log("CredentialHandler: OnLinkComplete()");
    CredentialHandler::OnLinkComplete->Raise(provider);
    // The stored provider changes only after a successful link; a failed one leaves the earlier
    // value in place.
    CredentialHandler::SetLastProviderSignedIn(provider);
}

// Signs in with the password first, because a credential can only be linked to a signed-in user.
// OnAuthComplete is not raised on this path; listeners hear OnLinkComplete. If the link fails, the
// player remains signed in and the password stays recorded as the last provider.
rt::BoundTask<void> LoginAndLinkRun(Self self, CredentialHandler::Credential credential, std::string provider, std::string email,
                               std::string password) {
    ULog::Log("CredentialHandler -- LoginAndLink");
    self->Provider = provider;
    auto signIn = PasswordSignIn(self, email, password, true);
    auto user = co_await signIn;
    if (!user) co_return;
    auto link = LinkAccountRun(self, std::move(credential), provider);
    co_await link;
}

// The provider name of a method id; another id keeps the current one.
std::string ProviderName(const std::string& providerId, const std::string& current) {
    if (providerId == Constants::Providers::IDs::Facebook) return Constants::Providers::Names::Facebook;
    if (providerId == Constants::Providers::IDs::Google) return Constants::Providers::Names::Google;
    if (providerId == Constants::Providers::IDs::Apple) return Constants::Providers::Names::Apple;
    return current;
}

rt::BoundTask<void> NewLastProviderRun(Self self, std::string email) {
    ULog::Log("CredentialHandler: ProviderExists()");
    // Without an address there is nothing to look up, so the password's name is stored and no
    // request is sent.
    if (email.empty()) {
        CredentialHandler::SetLastProviderSignedIn(Constants::Providers::Names::Password);
        ULog::Log("Last email set to " + CredentialHandler::LastEmailSignedIn() + ".");
        co_return;
    }
    auto lookup = self->auth ? self->auth->FetchProvidersForEmailAsync(email) : NoClient<std::vector<std::string>>();
    auto methods = co_await Timed(lookup, "FetchProvidersForEmailAsync");
    // A failed lookup keeps the provider stored earlier. The task still completes normally, so
    // UnlinkAccountRun goes on and raises OnUnlinkComplete.
    if (!methods) {
        ULog::LogError("CredentialHandler: ProviderExists() failed: " + rt::ExceptionMessage(methods.Failure()));
        co_return;
    }
    std::string last;
    for (const auto& id : methods.Value()) {
        // Only the first id other than Firebase counts. For Firebase, password, Google the loop
        // skips the first, takes the password and stops; an empty list leaves last empty, and that
        // is what gets stored.
        if (id == Constants::Providers::IDs::Firebase) continue;
        if (id == Constants::Providers::IDs::Google) last = Constants::Providers::Names::Google;
        else if (id == Constants::Providers::IDs::Facebook) last = Constants::Providers::Names::Facebook;
        else if (id == Constants::Providers::IDs::Password) last = Constants::Providers::Names::Password;
        break;
    }
    CredentialHandler::SetLastProviderSignedIn(last);
}

rt::BoundTask<void> UnlinkAccountRun(Self self, std::string providerID) {
    ULog::Log("CredentialHandler: UnlinkAccount()");
    auto user = CurrentUserOf(self);
    auto request = user ? user->UnlinkAsync(providerID) : NoClient<CredentialHandler::User>();
    auto outcome = co_await Timed(request, "UnlinkAsync");
    if (!self->HandleTaskCompletion(outcome)) co_return;
    self->Provider = ProviderName(providerID, self->Provider);
    AccountEvent("account_unlink", self->Provider);
    ULog::Log(rt::Format("Credentials successfully unlinked from user: {0} ({1})", user->DisplayName(), user->UserId()));
    // The new last provider is awaited before OnUnlinkComplete, so the listeners find the
    // preference updated. The address is read from the user after the unlink.
    auto last = NewLastProviderRun(self, user->Email());
    co_await last;
    CredentialHandler::OnUnlinkComplete->Raise(self->Provider);
}

// Confirms the identity of the user who is already signed in. Unlike a sign-in it leaves the
// stored e-mail and provider alone and raises OnReauthComplete instead of OnAuthComplete.
rt::BoundTask<void> ReauthenticateRun(Self self, CredentialHandler::Credential credential, std::string provider) {
    ULog::Log("EmailSetupHandler: ReauthenticateUser for " + provider + " " + credential.Provider());
    self->Provider = provider;
    auto user = CurrentUserOf(self);
    // Nobody is signed in, so there is no one to confirm: the run ends without a request, an alert
    // or an event.
    if (!user) co_return;
    // The provider is part of the timing name, which keeps the kinds apart: the panel's password
    // step passes "Email" and is timed as "ReauthenticateAsync[Email]".
    const std::string name = "ReauthenticateAsync[" + provider + "]";
    auto request = user->ReauthenticateAsync(credential);
    auto outcome = co_await Timed(request, name.c_str());
    // Cancellation is tested before failure, so a player who backs out gets a log line and not an
    // error alert.
    if (outcome.IsCanceled()) {
        ULog::Log("ReauthenticateAsync was canceled.");
    } else if (!outcome) {
        self->HandleFirebaseError(outcome.Failure());
    } else {
        ULog::Log("User reauthenticated successfully.");
        CredentialHandler::OnReauthComplete->Raise();
    }
}

rt::BoundTask<void> CustomTokenRun(Self self, std::string token, bool isReauthenticating, std::string providerName) {
    ULog::Log("CredentialHandler -- LoginWithAppleWebToken");
    auto request = self->auth ? self->auth->SignInWithCustomTokenAsync(token) : NoClient<CredentialHandler::User>();
    auto outcome = co_await Timed(request, "SignInWithCustomTokenAsync");
    if (!self->HandleTaskCompletion(outcome)) co_return;
    const auto& user = outcome.Value();
    ULog::Log(rt::Format("User signed in successfully: {0} ({1})", user->DisplayName(), user->UserId()));
    AccountEvent("account_auth", providerName);
    // The caller has only a token, so the address comes from the signed-in account. After an
    // e-mail change this is how the new address can reach the preference.
    CredentialHandler::SetLastEmailSignedIn(user->Email());
    CredentialHandler::SetLastProviderSignedIn(providerName);
    // Exactly one of the two events is raised. Listeners waiting for a re-authentication therefore
    // do not take it for a fresh login, although the request is the same.
    if (isReauthenticating)
        CredentialHandler::OnReauthComplete->Raise();
    else
        CredentialHandler::OnAuthComplete->Raise(user->UserId());
}

// The bare form of the token sign-in: it stores no preference and raises no completion event, but
// hands the user to the caller. Null means that the failure has already been handled.
rt::BoundTask<CredentialHandler::User> SignInWithCustomTokenRun(Self self, std::string token) {
    auto request = self->auth ? self->auth->SignInWithCustomTokenAsync(token) : NoClient<CredentialHandler::User>();
    auto outcome = co_await rt::Settle(request);
    if (!self->HandleTaskCompletion(outcome)) co_return nullptr;
    co_return outcome.Value();
}

} // namespace

rt::Task<void> CredentialHandler::SignUpAsync(std::string email, std::string password) {
    return SignUpRun(Self(this), std::move(email), std::move(password));
}
rt::Task<void> CredentialHandler::LoginAsync(std::string email, std::string password) {
    return LoginRun(Self(this), std::move(email), std::move(password));
}
rt::Task<void> CredentialHandler::OnAuthAsync(Credential credential, std::string provider, std::string email) {
    // Set before the coroutine is created, because OnAuthRun does not receive the provider and
    // CredentialSignIn reads it from the handler.
    Provider = std::move(provider);
    return OnAuthRun(Self(this), std::move(credential), std::move(email));
}
rt::Task<void> CredentialHandler::OnGoogleAuthAsync(Credential credential, std::string provider, std::string email) {
    return OnGoogleAuthRun(Self(this), std::move(credential), std::move(provider), std::move(email));
}
rt::Task<void> CredentialHandler::LoginAndLinkAsync(Credential credential, std::string provider, std::string email,
                                                    std::string password) {
    return LoginAndLinkRun(Self(this), std::move(credential), std::move(provider), std::move(email), std::move(password));
}
rt::Task<void> CredentialHandler::LinkAccountAsync(Credential credential, std::string provider) {
    return LinkAccountRun(Self(this), std::move(credential), std::move(provider));
}
// The credential is accepted only to fit the signature of the unlink events; the provider's id is
// all the request needs.
rt::Task<void> CredentialHandler::UnlinkAccountAsync(Credential, std::string providerID) {
    return UnlinkAccountRun(Self(this), std::move(providerID));
}
rt::Task<void> CredentialHandler::ReauthenticateUserAsync(Credential credential, std::string provider) {
    return ReauthenticateRun(Self(this), std::move(credential), std::move(provider));
}
rt::Task<void> CredentialHandler::LoginWithCustomTokenAsync(std::string token, bool isReauthenticating, std::string providerName) {
    return CustomTokenRun(Self(this), std::move(token), isReauthenticating, std::move(providerName));
}
rt::Task<void> CredentialHandler::NewLastProviderAsync(std::string email) { return NewLastProviderRun(Self(this), std::move(email)); }
rt::Task<CredentialHandler::User> CredentialHandler::SignInWithCustomToken(std::string token) {
    return SignInWithCustomTokenRun(Self(this), std::move(token));
}

// Asks the backend for a custom token for the signed-in user. It reports trouble by exceptions
// that reach whoever awaits the task, and shows no alert itself, unlike the runs above.
rt::Task<std::string> CredentialHandler::FetchCustomToken() {
    using Data::UserDataManager;
    if (!UserDataManager::IsCreated() || !UserDataManager::Instance()->IsSignedIn())
        throw rt::InvalidOperationException("user must be signed in");
    auto lookup = UserDataManager::Instance()->GetUserId();
    auto uid = co_await lookup;
    // Covers both a missing id and an empty one, so the backend is never asked for a token without
    // a user.
    if (!uid || uid->empty()) throw rt::InvalidOperationException("failed to retrieve uid");
    FirebaseManager::Json request = FirebaseManager::Json::object();
    request["uid"] = *uid;
    auto call = FirebaseManager::Instance()->CallHttpsFunctionAsync(kCREATE_CUSTOM_TOKEN_FUNC, std::move(request));
    auto reply = co_await call;
    const auto& data = reply.Data();
    auto token = data.is_object() ? data.find("token") : data.end();
    // The order of the tests matters: the iterator may be read only after the end check, and the
    // text only after is_string, since get would throw a different exception for a number or null.
    if (!data.is_object() || token == data.end() || !token->is_string() || token->get<std::string>().empty())
        throw rt::FormatException("empty or null token");
    co_return token->get<std::string>();
}

// Sends no request, as the link has already been made on the web. It only does the bookkeeping
// that LinkAccountRun does after its own success: event, stored provider, OnLinkComplete.
void CredentialHandler::LinkedAppleUsingWeb() {
    auto manager = FirebaseManager::IsCreated() ? FirebaseManager::Instance() : nullptr;
    auto user = manager && manager->GetAuth() ? manager->GetAuth()->CurrentUser() : nullptr;
    AccountEvent("account_link", Constants::Providers::Names::Apple);
    ULog::Log("CredentialHandler: linked " + UserLine(user));
    ULog::Log("CredentialHandler: LinkedAppleUsingWeb()");
    SetLastProviderSignedIn(Constants::Providers::Names::Apple);
    OnLinkComplete->Raise(Constants::Providers::Names::Apple);
}

// --- failures ------------------------------------------------------------------------------------------

bool CredentialHandler::HandleOutcome(bool succeeded, bool canceled, const std::exception_ptr& failure) {
    // A cancelled request also did not succeed, so this test comes first. It leaves a log line but
    // no alert, and the caller stops just as it does after a failure.
    if (canceled) {
        ULog::LogError("CredentialHandler: HandleTaskCompletion() => Task canceled.");
        return false;
    }
    if (!succeeded) {
        ULog::LogError("CredentialHandler: HandleTaskCompletion() => Task faulted: " + rt::ExceptionMessage(failure));
        HandleFirebaseError(failure);
        return false;
    }
    return true;
}

// The single button has no callback, so the alert only informs; the run that failed does not wait
// for the player to close it.
void CredentialHandler::ShowError(const char* title, const std::string& message) {
    auto alert = std::make_shared<Popups::Alert>(title, message, true);
    alert->SetPositiveButton("Okay", nullptr, true).Show();
}

void CredentialHandler::HandleFirebaseError(const std::exception_ptr& e) {
    ULog::LogLong("CrendentialHandler: HandleFirebaseError: " + rt::ExceptionToString(e));
    const FirebaseException* found = nullptr;
    // Failures that did not come from the service, such as the one from NoClient, have no error
    // code to choose a text by. They get the general alert and raise neither error event.
    if (!FirebaseUtil::TryGetFirebaseException(e, found)) {
        auto alert = std::make_shared<Popups::Alert>("Something went wrong...", "Please restart the app and try again :(", true);
        alert->SetPositiveButton("Okay!", nullptr, true).Show();
        return;
    }
    const int number = found->ErrorCode();
    // The service's number need not match a known enumerator. Such a value reaches the default
    // case, which is why the plain number is logged beside the name.
    const auto code = static_cast<AuthError>(number);
    ULog::LogEvent("auth_error_firebase", "error_code", std::int64_t{number});
    ULog::LogError("CredentialHandler: Error Code: " + rt::EnumToString(code));
    ULog::LogError("CredentialHandler: Code Number: " + std::to_string(number));
    try {
        // The cases that show an alert raise OnAuthError0 first, which carries no code. A code
        // without a case of its own is passed on through OnAuthError1, and no alert is shown here
        // for it.
        switch (code) {
        case AuthError::Failure:
            OnAuthError0->Raise();
            ShowError("Internal Error", Popups::Alert::kDEFAULT_MESSAGE);
            break;
        case AuthError::EmailAlreadyInUse:
            OnAuthError0->Raise();
            ShowError("Email Already In Use",
                      rt::Format("The email registered under your {0} account is already in use by a Vantor account. Please use "
                                 "this email to login with Vantor, then link your {0}.",
                                 Provider));
            break;
        case AuthError::RequiresRecentLogin:
            ULog::LogError("RequiresRecent Login");
            break;
        case AuthError::CredentialAlreadyInUse:
            OnAuthError0->Raise();
            ShowError("Account Already Linked!", rt::Format("This {0} account is already linked to a different Vantor account.", Provider));
            break;
        case AuthError::TooManyRequests:
            OnAuthError0->Raise();
            ShowError("Hold On!", "You're making too many requests. Please wait a little before trying again.");
            break;
        case AuthError::ProviderAlreadyLinked:
            OnAuthError0->Raise();
            ShowError("Account Already Linked!", rt::Format("This Vantor account is already linked to a different {0} account.", Provider));
            break;
        default:
            ULog::LogError(rt::Format("Unknown error code: {0}", number));
            // The listener gets the code and can choose its own reaction; the e-mail panel, for
            // example, handles its codes this way.
            OnAuthError1->Raise(code);
            break;
        }
    } catch (...) {
        ULog::Log("CredentialHandler fell out of switch after issuing OnAuthError1 event");
        // An exception that escapes the handling above ends here as a log line, so it does not
        // reach the coroutine that was reporting the original failure.
        ULog::LogError("CredentialHandler: Exception: " + rt::ExceptionToString(std::current_exception()));
    }
}

} // namespace VantorSDK::Scripts::Account
