/*
 * Prepares a full sign-in environment for each test and writes what happens in it into one ordered
 * list of strings. The set-up order matters: scripted plugins first, then the backend that knows
 * the minter's key, then the boot, then the credential handler, and the recorders last. Tests
 * compare the strings or count them, and look at the credentials in a second list. Further helpers
 * create and sign in backend users, read or dismiss the current alert and search the captured log.
 */
#pragma once
// Test support for the provider adapters: a credential handler on a scripted backend that verifies the
// sign-in stand-ins' provider tokens, the scripted Google plugin and social login SDK installed, no web
// authentication flow, and a record of every adapter and credential-handler event in order.
#include "engine/GameObject.h"
#include "platform/signin/GoogleSignIn.h"
#include "platform/signin/ProviderTokenMinter.h"
#include "platform/signin/ScriptedGoogleSignIn.h"
#include "platform/signin/ScriptedSocialLogin.h"
#include "platform/signin/SocialLogin.h"
#include "platform/signin/WebAuthentication.h"
#include "sdk/Scripts/Account/AppleAuth.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Account/FacebookAuth.h"
#include "sdk/Scripts/Account/GoogleAuth.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <memory>
#include <string>
#include <vector>

namespace VantorSDK::Scripts::Account::testing {

// The recorders capture this fixture, so they write into the lists of the test that subscribed
// them. GoogleTest makes a new fixture for each test, so both lists start empty.
class ProviderAdapterTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    using Credential = platform::backend::Credential;

    void SetUp() override {
        BackendTestFixture::SetUp();
        // Both plugins go in before anything boots, so code started further down finds the
        // scripted ones.
        platform::signin::GoogleSignIn::Install(google);
        platform::signin::SocialLogin::Install(social);
        platform::signin::WebAuthentication::ResetForTesting();
        platform::backend::AuthUserStore::Options options;
        // The callback holds its own share of the minter, so the key stays readable for as long as
        // the options or a copy of them live.
        options.ProviderPublicKey = [minter = minter] { return minter->PublicKeyPem(); };
        backend = std::make_shared<platform::backend::ScriptedBackend>(options);
        // The Google and Facebook accounts differ in subject and e-mail, so they count as two
        // people, but share the minter whose key the backend uses.
        account = {"google-sub-1", "gee@example.com", "Gee", minter};
        google->AnswerAccount(GoogleUser(account));
        social->SetAccount({"fb-sub-1", "eff@example.com", "Eff", minter});
        manager = BootReady();
        handler = engine::GameObject::Create("Credential Handler")->AddComponent<CredentialHandler>();
        // The handler gets its auth some time after it is created, so frames run until it is
        // there. If it never comes, the fatal assertion ends SetUp before any recorder is
        // subscribed.
        ASSERT_TRUE(RunUntil([&] { return handler->auth != nullptr; }));
        RecordAdapter<GoogleAuth>("Google");
        RecordAdapter<FacebookAuth>("Facebook");
        RecordAdapter<AppleAuth>("Apple");
        Record(*CredentialHandler::OnAuthComplete, "OnAuthComplete");
        Record(*CredentialHandler::OnLinkComplete, "OnLinkComplete");
        Record(*CredentialHandler::OnUnlinkComplete, "OnUnlinkComplete");
        Record(*CredentialHandler::OnAuthError0, "OnAuthError0");
        Record(*CredentialHandler::OnReauthComplete, "OnReauthComplete");
        *CredentialHandler::OnAuthError1 += rt::Delegate<platform::backend::AuthError>(
            [this](platform::backend::AuthError code) { events.push_back("OnAuthError1(" + std::to_string(static_cast<int>(code)) + ")"); },
            "record");
    }
    void TearDown() override {
        // The plugins are installed process-wide, so they are taken out here to keep one test's
        // script from reaching the next.
        platform::signin::GoogleSignIn::ResetForTesting();
        platform::signin::SocialLogin::ResetForTesting();
        platform::signin::WebAuthentication::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // Every adapter event as "<Adapter>.<Event>(<provider>[, <e-mail>])", with "+" when the credential
    // is a valid one.
    template <class Adapter>
    void RecordAdapter(const std::string& name) {
        *Adapter::OnCancel += rt::Delegate<>([this, name] { events.push_back(name + ".OnCancel"); }, "record");
        // These three events share one signature, so one recorder serves them all. The label is
        // copied into the closure because the loop's pair is gone after each turn.
        for (auto [event, label] : {std::pair{&*Adapter::OnLink, "OnLink"}, std::pair{&*Adapter::OnReauth, "OnReauth"},
                                    std::pair{&*Adapter::OnUnlink, "OnUnlink"}})
            *event += rt::Delegate<Credential, std::string>(
                [this, name, label = std::string(label)](Credential c, std::string provider) {
                    // For example, a valid credential for "google.com" on the "Google" adapter's
                    // OnLink gives "Google.OnLink(google.com+)"; an invalid one gives
                    // "Google.OnLink(google.com)".
                    events.push_back(name + "." + label + "(" + provider + (c.IsValid() ? "+" : "") + ")");
                    credentials.push_back(c);
                },
                "record");
        *Adapter::OnAuth += rt::Delegate<Credential, std::string, std::string>(
            [this, name](Credential c, std::string provider, std::string email) {
                events.push_back(name + ".OnAuth(" + provider + (c.IsValid() ? "+" : "") + ", " + email + ")");
                credentials.push_back(c);
            },
            "record");
        *Adapter::OnLoginAndLink += rt::Delegate<Credential, std::string, std::string, std::string>(
            [this, name](Credential c, std::string provider, std::string email, std::string) {
                // The fourth argument is left out of the line and the credential is not stored. As
                // cancels store none either, an index into events does not match the same index
                // into credentials.
                events.push_back(name + ".OnLoginAndLink(" + provider + (c.IsValid() ? "+" : "") + ", " + email + ")");
            },
            "record");
    }
    // The event's type picks the overload: with a string the line reads "name(value)", without one
    // it is the bare name.
    void Record(rt::Event<std::string>& event, std::string name) {
        event += rt::Delegate<std::string>([this, name](std::string value) { events.push_back(name + "(" + value + ")"); }, name);
    }
    void Record(rt::Event<>& event, std::string name) {
        event += rt::Delegate<>([this, name] { events.push_back(name); }, name);
    }
    // Compares whole lines, so the text must include the arguments and any "+".
    size_t Count(const std::string& event) const { return static_cast<size_t>(std::count(events.begin(), events.end(), event)); }

    static platform::signin::GoogleSignInUser GoogleUser(const platform::signin::DevelopmentAccount& a) {
        return {a.Sub, a.Email, a.Name, a.Token("google.com")};
    }
    // Writes the user straight into the backend's store instead of going through the manager's
    // auth.
    std::string NewAccount(const std::string& email, const std::string& password = "Secret pass 1!") {
        platform::backend::AuthUserStore::NewUser user;
        user.Email = email;
        user.Password = password;
        return backend->Users().CreateUser(std::move(user));
    }
    void SignInAs(const std::string& uid) {
        auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(backend->Users().CreateCustomToken(uid));
        // A fatal assertion leaves only this helper, so the calling test carries on after it.
        ASSERT_TRUE(Settle(signIn));
        signIn.GetResult();
    }
    std::shared_ptr<Popups::Alert> ShownAlert() {
        // Asks whether the manager exists before reaching for the instance, so a mere look does
        // not depend on one. Null covers both no manager and no alert.
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    std::string AlertLine() {
        auto alert = ShownAlert();
        return alert ? alert->Title + " / " + alert->Message : std::string("(none)");
    }
    void DismissAlerts() {
        // A frame runs after each dismissal so that a waiting alert can take its place and be
        // dismissed in the next turn.
        while (auto alert = ShownAlert()) {
            Popups::AlertManager::Instance()->Dismiss(alert);
            fx.Frame();
        }
    }
    // No captured line holds the text.
    void ExpectNotLogged(const std::string& secret) {
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }

    // The minter and the plugins are made with the fixture, before SetUp runs. Tests keep their
    // share after installation and can go on scripting answers.
    std::shared_ptr<platform::signin::ProviderTokenMinter> minter = std::make_shared<platform::signin::ProviderTokenMinter>();
    std::shared_ptr<platform::signin::ScriptedGoogleSignIn> google = std::make_shared<platform::signin::ScriptedGoogleSignIn>();
    std::shared_ptr<platform::signin::ScriptedSocialLogin> social = std::make_shared<platform::signin::ScriptedSocialLogin>();
    platform::signin::DevelopmentAccount account;
    // Both pointers are null until SetUp fills them, and the fixture does not delete what they
    // point to.
    FirebaseScripts::FirebaseManager* manager = nullptr;
    CredentialHandler* handler = nullptr;
    std::vector<std::string> events;
    std::vector<Credential> credentials;
};

} // namespace VantorSDK::Scripts::Account::testing
