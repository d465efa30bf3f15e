/*
 * Drives a credential handler against a scripted backend and checks the events it raises, the
 * e-mail address and provider it stores, what it reports to analytics and the alerts it shows. The
 * fixture boots the manager on that backend, creates the handler, waits until it holds its auth
 * object and then subscribes recorders that append to one shared list of strings. A test starts
 * work by raising a static event of a sign-in view or by calling the handler directly, runs frames
 * until the work has ended and reads the list. The list, the account store and the analytics log
 * last for the whole test, so loops over cases clear the list and use a new address where they
 * create an account.
 */
#include "sdk/Scripts/Account/CredentialHandler.h"

#include "engine/GameObject.h"
#include "platform/backend/EmailAuthProvider.h"
#include "platform/backend/FacebookAuthProvider.h"
#include "platform/backend/GoogleAuthProvider.h"
#include "platform/signin/ProviderTokenMinter.h"
#include "sdk/Scripts/Account/AuthHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/Constants/Prefs.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <nlohmann/json.hpp>

namespace VantorSDK::Scripts::Account {
namespace {

using platform::backend::AuthError;
using platform::backend::AuthUserStore;
using platform::backend::FirebaseAnalytics;
using Json = nlohmann::ordered_json;

// Distinctive enough to be searched for as a plain substring in ExpectNowhere; a short everyday
// word could match unrelated log text.
constexpr const char* kPassword = "Secret pass 1!";

// A credential handler on a scripted backend that verifies provider tokens; every event it raises is
// written down in order.
class CredentialHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The order matters: the backend is replaced before BootReady, so the manager boots on the one
    // that knows the minter's key, and the recorders are attached last, so nothing raised during
    // start-up lands in the list.
    void SetUp() override {
        BackendTestFixture::SetUp();
        AuthUserStore::Options options;
        // The option takes a function, not a key. It captures the fixture and reads the minter
        // whenever it is called, so the minter must be alive for as long as tokens are being
        // verified.
        options.ProviderPublicKey = [this] { return minter.PublicKeyPem(); };
        backend = std::make_shared<platform::backend::ScriptedBackend>(options);
        manager = BootReady();
        handler = engine::GameObject::Create("Credential Handler")->AddComponent<CredentialHandler>();
        // Tests send requests straight away, so frames run here until the handler has its auth
        // object.
        ASSERT_TRUE(RunUntil([&] { return handler->auth != nullptr; }));
        Record(*CredentialHandler::OnAuthComplete, "OnAuthComplete");
        Record(*CredentialHandler::OnLinkComplete, "OnLinkComplete");
        Record(*CredentialHandler::OnUnlinkComplete, "OnUnlinkComplete");
        Record(*CredentialHandler::OnTermsAgreed, "OnTermsAgreed");
        Record(*CredentialHandler::OnAuthError0, "OnAuthError0");
        Record(*CredentialHandler::OnReauthComplete, "OnReauthComplete");
        *CredentialHandler::OnAuthError1 += rt::Delegate<AuthError>(
            [this](AuthError code) { events.push_back("OnAuthError1(" + std::to_string(static_cast<int>(code)) + ")"); }, "record");
    }

    // Writes the event as name(value), for example "OnLinkComplete(Facebook)", so that one string
    // comparison checks both which event came and what it carried.
    void Record(rt::Event<std::string>& event, std::string name) {
        event += rt::Delegate<std::string>([this, name](std::string value) { events.push_back(name + "(" + value + ")"); }, name);
    }
    // Events without a value are written as the bare name, with no parentheses, as in
    // "OnTermsAgreed".
    void Record(rt::Event<>& event, std::string name) {
        event += rt::Delegate<>([this, name] { events.push_back(name); }, name);
    }

    // Proves that the task ended, not that it succeeded: Settle is also true for a faulted task,
    // as the FetchCustomToken test relies on. The recorded events tell the outcome.
    void Run(const rt::Task<void>& task) { ASSERT_TRUE(Settle(task)); }

    std::string NewPasswordAccount(const std::string& email) { return NewAccount(email, {}, kPassword); }
    // Writes to the backend's user store directly, past the handler, so preparing an account
    // raises no event and stores no address. The returned user id is the one that later appears in
    // "OnAuthComplete(...)".
    std::string NewAccount(const std::string& email, std::vector<AuthUserStore::ProviderRecord> federated,
                           const std::string& password = {}) {
        AuthUserStore::NewUser user;
        user.Email = email;
        user.Password = password;
        user.Federated = std::move(federated);
        return backend->Users().CreateUser(std::move(user));
    }
    // The token is signed by the fixture's minter, whose public key the backend was given. The
    // subject identifies the Google account, so passing the one in an existing ProviderRecord
    // signs in to that user.
    platform::backend::Credential Google(const std::string& sub, const std::string& email) {
        return platform::backend::GoogleAuthProvider::GetCredential(minter.Mint("google.com", sub, email, "Gee"), "");
    }
    platform::backend::Credential Facebook(const std::string& sub, const std::string& email) {
        return platform::backend::FacebookAuthProvider::GetCredential(minter.Mint("facebook.com", sub, email, "Eff"));
    }
    std::vector<std::string> MethodsOf(const std::string& email) { return backend->Users().FetchProviders(email); }
    // Signs in through the auth object instead of the handler, so a test can start from a
    // signed-in user without a recorded sign-in event.
    void SignInAs(const std::string& uid) {
        auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid));
        ASSERT_TRUE(Settle(signIn));
        signIn.GetResult();
    }

    static std::string LastProvider() { return CredentialHandler::LastProviderSignedIn(); }
    static std::string LastEmail() { return CredentialHandler::LastEmailSignedIn(); }
    // Asks IsCreated first, so checking that no alert is shown works even when no alert manager
    // has come into being.
    std::shared_ptr<Popups::Alert> ShownAlert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // The "provider" parameter of each analytics event of that name, in order.
    static std::vector<std::string> ProvidersOf(const std::string& event) {
        std::vector<std::string> found;
        // The analytics log is not cleared between steps, so the result covers the whole test so
        // far: a sign-up followed by a login gives two entries.
        for (const auto& record : FirebaseAnalytics::Events()) {
            if (record.Name != event) continue;
            // std::get throws if a "provider" parameter holds something other than text, so a
            // wrongly typed one fails the test instead of being passed over.
            for (const auto& p : record.Parameters)
                if (p.Name == "provider") found.push_back(std::get<std::string>(p.Value));
        }
        return found;
    }
    // No captured line or analytics event holds any of these texts.
    void ExpectNowhere(const std::vector<std::string>& secrets) {
        // A substring search, so a secret embedded in a longer message is found as well; the
        // offending line is printed on failure.
        for (const auto& line : fx.Messages())
            for (const auto& secret : secrets) EXPECT_EQ(line.find(secret), std::string::npos) << line;
        for (const auto& record : FirebaseAnalytics::Records())
            for (const auto& p : record.Parameters) {
                // Null for numeric parameters such as an error code, which are then skipped.
                const auto* text = std::get_if<std::string>(&p.Value);
                for (const auto& secret : secrets) {
                    if (text) {
                        EXPECT_EQ(text->find(secret), std::string::npos) << *text;
                    }
                }
            }
    }

    platform::signin::ProviderTokenMinter minter;
    // Neither pointer owns its object. The handler belongs to its game object and must not be used
    // once that has been destroyed.
    FirebaseScripts::FirebaseManager* manager = nullptr;
    CredentialHandler* handler = nullptr;
    std::vector<std::string> events;
};

TEST_F(CredentialHandlerTest, SignUpAndLogInFromTheSignInViewsEventsRecordTheAddress) {
    AuthHandler::OnSignUp->Raise("new@example.com", kPassword);
    // A sign-up raises two events; waiting for the first alone could compare the list before the
    // second has arrived.
    ASSERT_TRUE(RunUntil([&] { return events.size() >= 2; }));
    const std::string uid = manager->GetAuth()->CurrentUser()->UserId();
    // The terms come first: a new account has just agreed to them.
    EXPECT_EQ(events, (std::vector<std::string>{"OnTermsAgreed", "OnAuthComplete(" + uid + ")"}));
    EXPECT_EQ(LastEmail(), "new@example.com");
    EXPECT_EQ(LastProvider(), "Email");

    manager->GetAuth()->SignOut();
    // Wipes the stored address and provider, so the values checked after the login can only have
    // been written by the login.
    engine::PlayerPrefs::DeleteAll();
    events.clear();
    AuthHandler::OnLogin->Raise("new@example.com", kPassword);
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"OnAuthComplete(" + uid + ")"});
    EXPECT_EQ(LastEmail(), "new@example.com");
    EXPECT_EQ(LastProvider(), "Email");
    // One entry from the sign-up and one from the login: both report under the same event name.
    EXPECT_EQ(ProvidersOf("account_auth"), (std::vector<std::string>{"Email", "Email"}));
    ExpectNowhere({kPassword});
}

// A handler destroyed while its request is out goes no further when the answer comes: no event, no
// stored address, and its task ends cancelled.
TEST_F(CredentialHandlerTest, AHandlerDestroyedDuringARequestStopsThere) {
    NewPasswordAccount("held@example.com");
    // From here the backend keeps its auth answers back, which leaves the login pending for as
    // long as the test wants.
    backend->SetAuthHold(true);
    auto login = handler->LoginAsync("held@example.com", kPassword);
    // Gives the request a frame to go out before the handler is destroyed.
    fx.Frame();
    engine::Object::Destroy(handler->gameObject());
    fx.Frame();
    backend->SetAuthHold(false);
    // The count of one proves that the request really was waiting when the handler went away; with
    // zero, the checks below would pass without testing anything.
    EXPECT_EQ(backend->ReleaseHeldAuth(), 1u);
    ASSERT_TRUE(RunUntil([&] { return login.IsCompleted(); }));
    EXPECT_TRUE(login.IsCanceled());
    // Two more frames give a late event the chance to show up before its absence is checked.
    fx.Frames(2);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(LastEmail(), "");
}

TEST_F(CredentialHandlerTest, GoogleOnAPasswordOnlyAddressDropsThePasswordAfterSigningIn) {
    struct Case {
        const char* name;
        std::vector<std::string> methodsBefore; // empty: no account yet
        bool lookupFails;
        std::vector<std::string> methodsAfter;
        bool unlinked;
    };
    // The password is dropped only where the lookup found it to be the sole method. For "password
    // only" the Google sign-in first joins the account, then the password goes, leaving
    // {"google.com"}. After a failed lookup the earlier methods are unknown, so both stay.
    const Case cases[] = {
        {"password only", {"password"}, false, {"google.com"}, true},
        {"password and Google", {"password", "google.com"}, false, {"password", "google.com"}, false},
        {"a failed lookup", {"password"}, true, {"password", "google.com"}, false},
        {"a new address", {}, false, {"google.com"}, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string email = "g" + std::to_string(++n) + "@example.com";
        const std::string sub = "g-sub-" + std::to_string(n);
        if (c.methodsBefore == std::vector<std::string>{"password"}) NewPasswordAccount(email);
        if (c.methodsBefore.size() == 2) NewAccount(email, {{"google.com", sub, email, "Gee"}}, kPassword);
        ASSERT_EQ(MethodsOf(email), c.methodsBefore);
        // Fails just the next auth request, which is the lookup of the address's methods; the
        // sign-in after it goes through, as the single OnAuthComplete shows.
        if (c.lookupFails) backend->FailNextAuth(AuthError::NetworkRequestFailed);
        events.clear();
        // Emptied so that the "Google" expected below must have been set by this case and not left
        // by the one before.
        handler->Provider.clear();
        GoogleAuth::OnAuth->Raise(Google(sub, email), "Google", email);
        const size_t callsBefore = backend->AuthCalls().size();
        ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
        auto user = manager->GetAuth()->CurrentUser();
        ASSERT_TRUE(user);
        EXPECT_EQ(events, std::vector<std::string>{"OnAuthComplete(" + user->UserId() + ")"});
        // The removal runs after the sign-in was announced.
        auto removals = [&] {
            // One removal consists of two backend calls, an Unlink and an UpdateEmail, hence the
            // expected count of 2.
            size_t count = 0;
            const auto calls = backend->AuthCalls();
            for (size_t i = callsBefore; i < calls.size(); ++i)
                count += calls[i].Operation == "Unlink" || calls[i].Operation == "UpdateEmail";
            return count;
        };
        ASSERT_TRUE(RunUntil([&] { return removals() == (c.unlinked ? 2u : 0u); }));
        // Where no removal is expected, the wait above ends at once with a count of 0. These
        // frames leave time for an unwanted call, and the count is then checked again.
        for (int frame = 0; frame < 5; ++frame) fx.Frame();
        EXPECT_EQ(removals(), c.unlinked ? 2u : 0u);
        EXPECT_EQ(MethodsOf(email), c.methodsAfter);
        EXPECT_EQ(handler->Provider, "Google");
        EXPECT_EQ(LastProvider(), "Google");
        EXPECT_EQ(LastEmail(), email);
        // Taking the password away must not cost the user the address.
        EXPECT_EQ(user->Email(), email);
        manager->GetAuth()->SignOut();
        fx.Frame();
    }
}

TEST_F(CredentialHandlerTest, LoginAndLinkStoresEmailThenTheLinkedProviderAndAnnouncesOnlyTheLink) {
    NewPasswordAccount("pat@example.com");
    // The Facebook identity has a different address from the account, so the stored address shows
    // which of the two was used: it must be the account's.
    FacebookAuth::OnLoginAndLink->Raise(Facebook("fb-1", "pat@fb.example.com"), "Facebook", "pat@example.com", kPassword);
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    fx.Frame();
    EXPECT_EQ(events, std::vector<std::string>{"OnLinkComplete(Facebook)"});
    EXPECT_EQ(MethodsOf("pat@example.com"), (std::vector<std::string>{"password", "facebook.com"}));
    // The preferences keep only the latest provider, so the order of the two writes is read from
    // the log lines instead.
    std::vector<std::string> stored;
    for (const auto& line : fx.Messages())
        for (const char* text : {"Last provider set to Email.", "Last provider set to Facebook."})
            if (rt::Contains(line, text)) stored.push_back(text);
    EXPECT_EQ(stored, (std::vector<std::string>{"Last provider set to Email.", "Last provider set to Facebook."}));
    EXPECT_EQ(LastEmail(), "pat@example.com");
    // The sign-in half is still reported to analytics although it raises no OnAuthComplete.
    EXPECT_EQ(ProvidersOf("account_auth"), std::vector<std::string>{"Email"});
    EXPECT_EQ(ProvidersOf("account_link"), std::vector<std::string>{"Facebook"});
    ExpectNowhere({kPassword});
}

TEST_F(CredentialHandlerTest, AnUnlinkStoresTheProviderOfTheFirstRemainingMethod) {
    struct Case {
        const char* name;
        std::vector<AuthUserStore::ProviderRecord> methods;
        bool withPassword;
        const char* unlinked;
        const char* lastProvider;
        const char* announced;
    };
    // The unlinked method is given by its provider id and announced by its display name. In the
    // third case "google.com" goes, the password is the first method left, and the stored provider
    // becomes "Email".
    const Case cases[] = {
        {"Apple remains", {{"facebook.com", "f1", "", ""}, {"apple.com", "a1", "", ""}}, false, "facebook.com", "", "Facebook"},
        {"Google remains", {{"facebook.com", "f2", "", ""}, {"google.com", "g2", "", ""}}, false, "facebook.com", "Google", "Facebook"},
        {"the password remains", {{"google.com", "g3", "", ""}}, true, "google.com", "Email", "Google"},
        {"Facebook remains", {{"apple.com", "a4", "", ""}, {"facebook.com", "f4", "", ""}}, false, "apple.com", "Facebook", "Apple"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string email = "u" + std::to_string(++n) + "@example.com";
        SignInAs(NewAccount(email, c.methods, c.withPassword ? kPassword : ""));
        events.clear();
        Run(handler->UnlinkAccountAsync({}, c.unlinked));
        EXPECT_EQ(events, std::vector<std::string>{std::string("OnUnlinkComplete(") + c.announced + ")"});
        EXPECT_EQ(LastProvider(), c.lastProvider);
        // Takes the last entry because the analytics log still holds those of the earlier cases.
        EXPECT_EQ(ProvidersOf("account_unlink").back(), c.announced);
    }
}

TEST_F(CredentialHandlerTest, CustomTokensSignInOrReauthenticateAndStoreTheAddressEither) {
    const std::string uid = NewAccount("web@example.com", {{"apple.com", "a1", "web@example.com", ""}});
    const std::string token = backend->Users().CreateCustomToken(uid);
    // The flag picks the path: false signs in and raises OnAuthComplete, true reauthenticates the
    // current user and raises OnReauthComplete.
    Run(handler->LoginWithCustomTokenAsync(token, false, "Apple"));
    EXPECT_EQ(events, std::vector<std::string>{"OnAuthComplete(" + uid + ")"});
    // Without this the address and provider of the first sign-in would still be there and would
    // hide a reauthentication that stores nothing.
    engine::PlayerPrefs::DeleteAll();
    events.clear();
    Run(handler->LoginWithCustomTokenAsync(backend->Users().CreateCustomToken(uid), true, "Apple"));
    EXPECT_EQ(events, std::vector<std::string>{"OnReauthComplete"});
    EXPECT_EQ(LastEmail(), "web@example.com");
    EXPECT_EQ(LastProvider(), "Apple");

    // The plain form answers the user, or null once the failure is shown.
    events.clear();
    auto signedIn = handler->SignInWithCustomToken(token);
    ASSERT_TRUE(Settle(signedIn));
    ASSERT_TRUE(signedIn.GetResult());
    EXPECT_EQ(signedIn.GetResult()->UserId(), uid);
    // One extra character makes the token unacceptable. The task still ends normally, with a null
    // user, and the failure is passed on through the error event.
    auto refused = handler->SignInWithCustomToken(token + "x");
    ASSERT_TRUE(Settle(refused));
    EXPECT_FALSE(refused.GetResult());
    // The accepted sign-in above left no entry, so this form raises no completion event; the
    // number is the error code printed as an integer.
    EXPECT_EQ(events, std::vector<std::string>{"OnAuthError1(2)"});
    ExpectNowhere({token});
}

TEST_F(CredentialHandlerTest, FetchCustomTokenNeedsASignedInUserAndANonEmptyToken) {
    auto signedOut = CredentialHandler::FetchCustomToken();
    ASSERT_TRUE(Settle(signedOut));
    ASSERT_TRUE(signedOut.IsFaulted());
    EXPECT_EQ(rt::ExceptionMessage(signedOut.Exception()->InnerExceptions().front()), "user must be signed in");
    // The missing user is noticed before anything is sent to the backend.
    EXPECT_TRUE(backend->CallsTo("customAuthToken").empty());

    SignIn(manager);
    const std::string uid = manager->GetAuth()->CurrentUser()->UserId();
    // An empty token, an absent one and one that is a number all end in the same error, so a
    // caller has a single case to handle.
    for (const Json& reply : {Json{{"token", ""}}, Json{{"other", 1}}, Json{{"token", 5}}}) {
        backend->SetReply("customAuthToken", reply);
        auto empty = CredentialHandler::FetchCustomToken();
        ASSERT_TRUE(Settle(empty));
        ASSERT_TRUE(empty.IsFaulted()) << reply.dump();
        EXPECT_EQ(rt::ExceptionMessage(empty.Exception()->InnerExceptions().front()), "empty or null token");
    }
    // Replaces the fixed reply with one that issues a real token for the calling user.
    // Dereferencing the context's user id relies on the call being made while signed in.
    backend->SetHandler("customAuthToken", [&](const Json& data, const platform::backend::ScriptedBackend::CallContext& context) {
        return Json{{"token", backend->Users().CreateCustomToken(*context.Uid)}, {"asked", data.value("uid", "")}};
    });
    auto fetched = CredentialHandler::FetchCustomToken();
    ASSERT_TRUE(Settle(fetched));
    const std::string token = fetched.GetResult();
    EXPECT_FALSE(token.empty());
    EXPECT_EQ(backend->CallsTo("customAuthToken").back().Data.value("uid", ""), uid);
    ExpectNowhere({token});
}

TEST_F(CredentialHandlerTest, ErrorsAreShownHereOrPassedOnToTheSignInView) {
    struct Case {
        AuthError code;
        const char* event; // "" for none
        const char* title; // "" for no alert
        const char* message;
    };
    // Three outcomes: an alert together with OnAuthError0, silence for RequiresRecentLogin, or no
    // alert and OnAuthError1 with the code for the view to deal with. An event such as
    // "OnAuthError1(12)" carries the integer value of WrongPassword.
    const Case cases[] = {
        {AuthError::Failure, "OnAuthError0", "Internal Error", "Something went wrong. Please try again later."},
        {AuthError::EmailAlreadyInUse, "OnAuthError0", "Email Already In Use",
         "The email registered under your Email account is already in use by a Vantor account. Please use this email to "
         "login with Vantor, then link your Email."},
        {AuthError::RequiresRecentLogin, "", "", ""},
        {AuthError::CredentialAlreadyInUse, "OnAuthError0", "Account Already Linked!",
         "This Email account is already linked to a different Vantor account."},
        {AuthError::TooManyRequests, "OnAuthError0", "Hold On!",
         "You're making too many requests. Please wait a little before trying again."},
        {AuthError::ProviderAlreadyLinked, "OnAuthError0", "Account Already Linked!",
         "This Vantor account is already linked to a different Email account."},
        {AuthError::WrongPassword, "OnAuthError1(12)", "", ""},
        {AuthError::UserNotFound, "OnAuthError1(14)", "", ""},
        {AuthError::AccountExistsWithDifferentCredentials, "OnAuthError1(6)", "", ""},
        {AuthError::NetworkRequestFailed, "OnAuthError1(19)", "", ""},
    };
    // The alert texts name the provider, so with "Email" set here the messages read "your Email
    // account".
    handler->Provider = "Email";
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        events.clear();
        backend->FailNextAuth(c.code);
        Run(handler->LoginAsync("who@example.com", kPassword));
        // Tests the first character, so an empty text stands for an empty event list.
        EXPECT_EQ(events, *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        auto alert = ShownAlert();
        if (*c.title) {
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->Title, c.title);
            EXPECT_EQ(alert->Message, c.message);
            EXPECT_EQ(alert->PositiveButton->Title, "Okay");
            // Dismissed, and given a frame to go, so that a following case without an alert does
            // not find this one.
            alert->Dismiss();
            fx.Frame();
        } else {
            EXPECT_FALSE(alert) << alert->Title;
        }
        std::vector<FirebaseAnalytics::Parameter> reported;
        // Each failure adds a record, so the loop runs to the end and keeps the latest, which
        // belongs to this case. This holds for the silent code too: it is still reported.
        for (const auto& record : FirebaseAnalytics::Events())
            if (record.Name == "auth_error_firebase") reported = record.Parameters;
        EXPECT_EQ(reported, (std::vector<FirebaseAnalytics::Parameter>{{"error_code", std::int64_t{static_cast<int>(c.code)}}}));
    }
    // A failure without a code: an alert of its own and no event.
    events.clear();
    // Passed in directly, since the scripted backend's failures carry a code and this exception
    // has none.
    handler->HandleFirebaseError(std::make_exception_ptr(rt::InvalidOperationException("no code")));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(ShownAlert());
    EXPECT_EQ(ShownAlert()->Title, "Something went wrong...");
    EXPECT_EQ(ShownAlert()->Message, "Please restart the app and try again :(");
}

} // namespace
} // namespace VantorSDK::Scripts::Account
