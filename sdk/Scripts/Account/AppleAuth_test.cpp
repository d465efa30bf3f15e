/*
 * Drives the Apple adapters and compares the events, alerts and log lines that come out. On the
 * web adapter a test presses a button, waits for its pending task, by which time the scripted flow
 * has a page open, and then delivers the answer that page would return. Events are gathered as
 * text in a list that tests clear between attempts, so that a comparison covers one attempt.
 * Without WithFlow no web flow is installed, and an attempt ends in a cancel. The last test turns
 * to the native adapter, whose callback it calls directly.
 */
#include "sdk/Scripts/Account/LumenyAppleAuth.h"

#include "platform/backend/OAuthProvider.h"
#include "platform/signin/ScriptedWebAuthentication.h"
#include "sdk/Scripts/Account/ProviderAdapterTestSupport.h"

#include <fstream>

namespace VantorSDK::Scripts::Account {
namespace {

using platform::backend::AuthError;
using platform::signin::WebAuthenticationOutcome;
using Action = AppleAuth::AuthAction;

class AppleAuthTest : public testing::ProviderAdapterTest {
protected:
    void SetUp() override {
        ProviderAdapterTest::SetUp();
        // Answers with a token the backend issues for the calling account, so the link tests need
        // no scripted reply of their own.
        backend->SetHandler(CredentialHandler::kCREATE_CUSTOM_TOKEN_FUNC, [this](const auto&, const auto& context) {
            return nlohmann::ordered_json{{"token", backend->Users().CreateCustomToken(context.Uid.value_or(""))}};
        });
        auto* object = engine::GameObject::Create("Apple Auth");
        loading = engine::GameObject::Create("Apple Loading");
        loading->SetActive(false);
        // Inactive while the component is added, so that the loading screen is assigned before the
        // adapter wakes.
        object->SetActive(false);
        web = object->AddComponent<LumenyAppleAuth>();
        web->_loadingScreen = engine::Ref<engine::GameObject>(loading);
        object->SetActive(true);
    }
    void WithFlow() {
        // The test keeps a share of the installed flow, through which it reads the opened
        // addresses and delivers answers.
        flow = std::make_shared<platform::signin::ScriptedWebAuthentication>();
        platform::signin::WebAuthentication::Install(flow);
    }
    // Presses a button that takes no argument and waits for the task it starts. With a flow
    // installed that means the page is open, not that its answer is in.
    void Run(void (LumenyAppleAuth::*button)()) {
        (web->*button)();
        ASSERT_TRUE(Settle(web->pending));
    }
    void SignInAuth() {
        web->OnAuthButtonPressed("");
        ASSERT_TRUE(Settle(web->pending));
    }
    static WebAuthenticationOutcome Answer(std::string response) {
        WebAuthenticationOutcome outcome;
        // Says that the page came back with a response, not that the response is good:
        // "success=false" is delivered with it as well.
        outcome.Successful = true;
        outcome.Response = std::move(response);
        return outcome;
    }
    // Delivers the page's answer and runs until what it started is over.
    void Deliver(const WebAuthenticationOutcome& outcome) {
        ASSERT_TRUE(flow->Deliver(outcome));
        // Waits only if there is a task; the frames after it let the events and alerts that follow
        // come through.
        if (web->pending) { ASSERT_TRUE(Settle(web->pending)); }
        fx.Frames(3);
    }

    LumenyAppleAuth* web = nullptr;
    engine::GameObject* loading = nullptr;
    std::shared_ptr<platform::signin::ScriptedWebAuthentication> flow;
};

// Follows a link to two stopping points: signed out it ends before the backend is asked for a
// token, signed in it fetches one and ends at the missing flow. Both raise the cancel event.
TEST_F(AppleAuthTest, WithoutAWebFlowSignInCancelsWithoutLoggingATokenAndALinkSignedOutShowsError) {
    SignInAuth();
    EXPECT_EQ(events, std::vector<std::string>{"Apple.OnCancel"});
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "not implemented for this platform - would use 'https://app.dev.tessary.invalid"));
    // The log gives the action as its number: 3 is Auth, and the 0 looked for further down is
    // Link.
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "linking=false' to authenticate action 3"));

    events.clear();
    Run(&LumenyAppleAuth::OnLinkAccountButtonPressed);
    EXPECT_EQ(events, std::vector<std::string>{"Apple.OnCancel"});
    EXPECT_EQ(AlertLine(), "Error / Unable to link your Apple. Please try again later!");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "failed to retrieve custom token due to: user must be signed in"));
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(backend->CallsTo(CredentialHandler::kCREATE_CUSTOM_TOKEN_FUNC).empty());

    // Signed in, the token is fetched, and still no line holds it.
    SignInAs(NewAccount("player@example.com"));
    events.clear();
    Run(&LumenyAppleAuth::OnLinkAccountButtonPressed);
    EXPECT_EQ(events, std::vector<std::string>{"Apple.OnCancel"});
    // Shows that a token really was fetched; without one, finding no "token=" in the log would
    // prove nothing.
    ASSERT_EQ(backend->CallsTo(CredentialHandler::kCREATE_CUSTOM_TOKEN_FUNC).size(), 1u);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "linking=true' to authenticate action 0"));
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("token="), std::string::npos) << line;
}

TEST_F(AppleAuthTest, ALinkAnswerGoesThroughTheAlertTableAndSuccessReloadsTheUser) {
    WithFlow();
    SignInAs(NewAccount("player@example.com"));
    struct Case {
        const char* response;
        std::string alert; // "(none)": the link is announced
    };
    // Codes are decoded before they are looked up, so "%2F" in the second case counts as a slash.
    // The code matters only beside a success key: the last case has a known code without that key
    // and gets the general alert, like a failure with no code.
    const Case cases[] = {
        {"success=true", "(none)"},
        {"success=false&code=auth%2Fprovider-already-linked",
         "Account Already Linked! / This Vantor account is already linked to a different Apple account."},
        {"success=false&code=auth/credential-already-in-use",
         "Account Already Linked! / This Apple account is already linked to a different Vantor account."},
        {"success=false&code=auth/network-request-failed", "Network Error / The network request failed. Please try again."},
        {"success=false&code=auth/invalid-custom-token", "Error Code 2 / An unknown error has occurred. Please try again later."},
        {"success=false", "Error / An unknown error has occurred. Please try again later."},
        {"code=auth/provider-already-linked", "Error / An unknown error has occurred. Please try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.response);
        events.clear();
        Run(&LumenyAppleAuth::OnLinkAccountButtonPressed);
        // The flow counts the pages now open, so 1 in each round also shows that the answer before
        // it closed its page.
        ASSERT_EQ(flow->OpenCount(), 1u);
        EXPECT_TRUE(loading->activeSelf());
        const std::string& opened = flow->OpenedUrls().back();
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // test of how the address begins.
        EXPECT_EQ(opened.rfind("https://app.dev.tessary.invalid", 0), 0u) << opened;
        EXPECT_NE(opened.find("linking=true"), std::string::npos);
        // The token travels in the address, which is why the log is searched for it once the cases
        // are through.
        EXPECT_NE(opened.find("&token="), std::string::npos);
        Deliver(Answer(c.response));
        EXPECT_EQ(AlertLine(), c.alert);
        // A handled answer ends without a cancel, with the link announced or the alert shown.
        EXPECT_EQ(events, c.alert == "(none)" ? std::vector<std::string>{"OnLinkComplete(Apple)"} : std::vector<std::string>{});
        EXPECT_FALSE(loading->activeSelf());
        // Clears the alert of this case, which would otherwise still be current when the next one
        // is compared.
        DismissAlerts();
    }
    // Just the first case links successfully, so the failures after it have left this value alone.
    EXPECT_EQ(CredentialHandler::LastProviderSignedIn(), "Apple");
    ExpectNotLogged("&token=");
}

TEST_F(AppleAuthTest, ASignInAnswerSignsInWithItsTokenOrFailsWithoutOne) {
    WithFlow();
    const std::string uid = NewAccount("apple-player@example.com");
    struct Case {
        const char* name;
        WebAuthenticationOutcome outcome;
        std::vector<std::string> events;
        std::string alert;
    };
    WebAuthenticationOutcome cancelled;
    cancelled.Cancelled = true;
    WebAuthenticationOutcome failed;
    // Neither successful nor cancelled is set, so the error fields alone describe this outcome.
    failed.ErrorDomain = "web";
    failed.ErrorCode = 7;
    // The four failures all raise the cancel event and differ in the alert: a cancel shows none,
    // and a platform error puts its code, here 7, in the title. The case that signs in stands
    // last, so that the others do not run with its player signed in.
    const Case cases[] = {
        {"no token", Answer("state=1"), {"Apple.OnCancel"}, "Login Failed / Something went wrong! Please try again later."},
        {"no keys", Answer(""), {"Apple.OnCancel"}, "Login Failed / Something went wrong! Please try again later."},
        {"cancelled", cancelled, {"Apple.OnCancel"}, "(none)"},
        {"platform error", failed, {"Apple.OnCancel"}, "Error Code: 7 / Something went wrong! Please try again later."},
        {"token", Answer("token=" + backend->Users().CreateCustomToken(uid)), {"OnAuthComplete(" + uid + ")"}, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        SignInAuth();
        ASSERT_EQ(flow->OpenCount(), 1u);
        EXPECT_NE(flow->OpenedUrls().back().find("linking=false"), std::string::npos);
        ASSERT_TRUE(flow->Deliver(c.outcome));
        // Waits for the event instead of using Deliver, since each case ends in one and the
        // sign-in with a token raises its own after further work.
        ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(AlertLine(), c.alert);
        DismissAlerts();
    }
    EXPECT_EQ(CredentialHandler::LastProviderSignedIn(), "Apple");
}

TEST_F(AppleAuthTest, OnlyTheAnswerOfTheWaitingFlowIsTaken) {
    WithFlow();
    // No flow is waiting yet, so the answer is dropped although its action is a valid one, and its
    // token is not used.
    LumenyAppleAuth::NativelyInvokedCallback(SignInWithVantorWebResult(Answer("token=forged")), static_cast<int>(Action::Auth));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "dropped a web sign-in answer for action 3"));
    SignInAuth();
    // An answer for another action than the waiting one is dropped; the waiting flow still takes its own.
    LumenyAppleAuth::NativelyInvokedCallback(SignInWithVantorWebResult(Answer("success=true")), static_cast<int>(Action::Link));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "dropped a web sign-in answer for action 0"));
    // The dropped answer has left the wait as it was: the action is still Auth and nothing was
    // raised. The flow's own answer then ends it, after which no action is pending.
    EXPECT_EQ(web->PendingAction(), Action::Auth);
    EXPECT_TRUE(events.empty());
    Deliver(Answer("state=1"));
    EXPECT_EQ(events, std::vector<std::string>{"Apple.OnCancel"});
    EXPECT_EQ(web->PendingAction(), std::nullopt);
}

TEST_F(AppleAuthTest, TheUsersTokenGoesOnlyToAnHttpsPageOnAnAllowedHost) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // What counts is the host itself. Upper case and an explicit port 443 are accepted; the
    // allowed name is refused as user info before an @, inside the query or as the start of a
    // longer host. Plain http and text that is no address are refused too.
    const Case cases[] = {
        {"https://app.dev.tessary.invalid/?game=x", true},
        {"https://APP.dev.tessary.invalid:443/path", true},
        {"http://app.dev.tessary.invalid/", false},
        {"https://app.dev.tessary.invalid@evil.example/", false},
        {"https://evil.example/?h=app.dev.tessary.invalid", false},
        {"https://app.dev.tessary.invalid.evil.example/", false},
        {"NOT-SET", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LumenyAppleAuth::MayReceiveToken(c.url), c.allowed) << c.url;

    // A deployment that allows another host: the link ends as a failed token fetch, fetching nothing.
    std::ofstream(fx.DataPath() / "hosts.json") << R"({"signingKey": ")" << kSigningKey
                                                 << R"(", "signIn": {"webSignInHosts": ["other.example"]}})";
    // The temporary stream above closes at the end of its statement, so the file is complete when
    // it is read here. With other.example as the one allowed host, the usual page no longer
    // qualifies, and the link stops before a token is requested or a page opened.
    platform::deployment::DeploymentSettings::Configure({{}, fx.DataPath() / "hosts.json"});
    WithFlow();
    SignInAs(NewAccount("player@example.com"));
    Run(&LumenyAppleAuth::OnLinkAccountButtonPressed);
    EXPECT_EQ(events, std::vector<std::string>{"Apple.OnCancel"});
    EXPECT_EQ(AlertLine(), "Error / Unable to link your Apple. Please try again later!");
    EXPECT_EQ(flow->OpenCount(), 0u);
    EXPECT_TRUE(backend->CallsTo(CredentialHandler::kCREATE_CUSTOM_TOKEN_FUNC).empty());
}

TEST_F(AppleAuthTest, TheResultsTextFormRedactsTheToken) {
    // Keys are compared without regard to case and after decoding, so "TOKEN" and "t%6Fken", where
    // %6F is the letter o, lose their values like "token". The keys keep their spelling and the
    // other parameters stay readable.
    SignInWithVantorWebResult result(Answer("a=1&token=s3cret&TOKEN=again&t%6Fken=encoded&b=2"));
    result.ErrorCode = -5;
    EXPECT_EQ(result.ToString(),
              "CallbackInfo:\nsuccess=True\ncancelled=False\nresponse=a=1&token=<redacted>&TOKEN=<redacted>&t%6Fken=<redacted>&b=2\n"
              "Error Domain: \nError Desc: \nError Code: -5");
    // A leading question mark is skipped, the first value of a repeated key wins, so a stays 1,
    // "%2B" becomes a plus sign, and a key without an equals sign gets an empty value.
    EXPECT_EQ(LumenyAppleAuth::ParseQuery("?a=1&token=x%2By&a=2&empty"),
              (LumenyAppleAuth::Parameters{{"a", "1"}, {"token", "x+y"}, {"empty", ""}}));
}

TEST_F(AppleAuthTest, TheNativeAdapterRemovesItselfAndRetriesALinkWithTheUpdatedCredential) {
    auto* created = engine::GameObject::Create("Native Apple");
    // Held in a Ref, which turns empty when the component is destroyed; a raw pointer could not be
    // tested after that.
    engine::Ref<AppleAuth> gone(created->AddComponent<AppleAuth>());
    // Destroying takes effect with the frame, not at the call.
    fx.Frame();
    EXPECT_FALSE(gone);

    // Driven while its object is inactive, so it has not removed itself yet.
    auto* inactive = engine::GameObject::Create("Native Apple (inactive)");
    inactive->SetActive(false);
    auto* native = inactive->AddComponent<AppleAuth>();
    SignInAs(NewAccount("player@example.com"));
    const auto first = minter->Mint("apple.com", "apple-sub", "a@example.com", "A");
    const auto updated = platform::backend::OAuthProvider::GetCredential("apple.com", minter->Mint("apple.com", "apple-sub-2", "", ""), "", "");
    struct Case {
        const char* name;
        platform::backend::Credential handedBack; // empty: the link just fails
        std::vector<std::string> events;
        const char* line;
    };
    // Built from the same token and empty nonce that OnLogin is given below, so it equals the
    // refused credential and must not lead to a retry.
    const auto same = platform::backend::OAuthProvider::GetCredential("apple.com", first, "", "");
    // A retry shows as a second link event: two for the updated credential, one for the unchanged
    // one.
    const Case cases[] = {
        {"updated", updated, {"Apple.OnLink(Apple+)", "Apple.OnLink(Apple+)"}, "Linking failed, retrying with updated credentials"},
        {"same", same, {"Apple.OnLink(Apple+)"}, "AppleAuth: OnLogin() => LinkFailed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        credentials.clear();
        // Arranged anew in each case, and before OnLogin, which starts the link that is to fail.
        backend->FailNextLink(AuthError::CredentialAlreadyInUse, c.handedBack);
        native->action = Action::Link;
        native->OnLogin({"A", "a@example.com", first, ""});
        ASSERT_TRUE(Settle(native->pending));
        EXPECT_EQ(events, c.events);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, c.line));
        // The credential announced last: the updated one after a retry, the first one without.
        EXPECT_EQ(credentials.back(), c.events.size() == 2 ? updated : same);
    }
}

} // namespace
} // namespace VantorSDK::Scripts::Account
