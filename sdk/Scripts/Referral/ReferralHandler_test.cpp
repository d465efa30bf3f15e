// The referral panel as the dashboard places it, over the scripted web views, share sheet and backend:
// the share button's messages through the shipped chain, the details and points-history pages, and the
// redemption of a token kept for the next sign-in.
#include "sdk/Scripts/Referral/ReferralHandler.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "platform/share/ScriptedShareSheet.h"
#include "platform/share/ShareSheet.h"
#include "platform/webview/ScriptedWebView.h"
#include "platform/webview/WebViewPlugin.h"
#include "sdk/Scripts/Referral/ReferralEventProcessorConfig.h"
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Referral/RedemptionTestSupport.h"
#include "sdk/Scripts/Referral/ReferralButtonText.h"
#include "sdk/Scripts/Referral/ReferralTemplate.h"
#include "sdk/Scripts/Referral/Handlers/ReferralShareHandler.h"
#include "sdk/Scripts/UI/Web/WebViewAdapter.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Referral::ReferralHandler;
using Json = nlohmann::ordered_json;
using engine::PlayerPrefs;

namespace {

// The address has no trailing slash, and the tests expect the page to be asked for as this text
// followed by "/?" and the query.
constexpr const char* kInfo = "https://ref.test/referral";
constexpr const char* kLedger = "https://ref.test/ledger";
constexpr const char* kCreate = "vantorsdk-createReferral";
constexpr const char* kResolve = "vantorsdk-resolveBuid";
// The link is appended straight after this text, so the space at its end is part of what the tests
// compare.
constexpr const char* kShareText = "Join me on Vantor and earn free cash or crypto! Use my referral link to get started: ";

// Scripts the web view, the share sheet and the backend, so a test plays the page's part and the
// server's part itself. A test calls Open first, then SignInPlayer if it needs a player, and only
// then clicks, since the later steps use the panel and backend pointers that Open fills.
class ReferralHandlerTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The scripted plugin and sheet go in after the base fixture is up and before Open builds a
    // panel. TearDown takes them out in the reverse order.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::webview::WebViewPlugin::Install(plugin);
        platform::share::ShareSheet::Install(sheet);
    }
    void TearDown() override {
        platform::webview::WebViewPlugin::ResetForTesting();
        platform::share::ShareSheet::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // Boots the SDK with the given server values and leaves a signed-out player with a built
    // panel. The event-processor resources and the backend's replies are in place before
    // BootReady, so start-up finds them. The whitelist entry is added to whatever the caller
    // passes, so even an empty object gives the wait below something to look for.
    void Open(Json remoteConfig = {{"enable_referrals", true}}) {
        fx.Create();
        fx.WriteResource("Event Config/Referral Event Processor Config.json",
                         R"({"handlers": ["Event Config/Referral Handlers/Share Referral Url"]})");
        fx.WriteResource("Event Config/Referral Handlers/Share Referral Url.json",
                         R"({"$type": "VantorSDK.Scripts.Referral.Handlers.ReferralShareHandler"})");
        fx.WriteResource("Event Config/Deep Link Event Processor Config.json", R"({"handlers": []})");
        fx.WriteResource("Blocking Overlay.json", R"({"loadingOverlay": "Prefabs/Loading Overlay", "blurOverlay": "Prefabs/Blur Overlay"})");
        remoteConfig["web_view_domain_whitelist"] = "https://ref.test";
        backend->SetRemoteConfig(remoteConfig);
        backend->SetReply("vantorsdk-userRewardConfig", Json::object());
        firebase = BootReady();
        *ReferralHandler::ReferralInfoUrlOverride = kInfo;
        *ReferralHandler::LedgerUrlOverride = kLedger;
        // The server's values are in (the whitelist is always among them).
        ASSERT_TRUE(RunUntil([] {
            // The list may hold the whole address or the bare host, so either spelling ends the
            // wait.
            auto domains = FirebaseScripts::RemoteConfig::Instance()->WebViewWhitelistedDomains();
            return std::find(domains.begin(), domains.end(), "https://ref.test") != domains.end() ||
                   std::find(domains.begin(), domains.end(), "ref.test") != domains.end();
        }));
        // Built only once the server's values are in, so a test of "enable_referrals" doesn't race
        // the fetch.
        panel = Referral::BuildReferralPanel(nullptr);
        fx.Frames(2);
    }
    // Needs the FirebaseManager that Open stored. Waiting for the user data as well matters
    // because sign-in is only of use to the panel once UserDataManager reports it.
    void SignInPlayer() {
        SignIn(firebase);
        ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
    }

    // Call this only when a view exists; Loads checks HasView first, and LastLoad goes through
    // Loads, so both work before the first view.
    platform::webview::ScriptedWebView& View() { return plugin->Last(); }
    bool HasView() const { return !plugin->Views().empty(); }
    size_t Loads() { return HasView() ? View().LoadedUrls().size() : 0; }
    std::string LastLoad() { return Loads() ? View().LoadedUrls().back() : ""; }
    // Frames until the view is asked for a page, which then loads.
    bool AnswerNextLoad(size_t loadsBefore) {
        // The caller passes the count it has already seen, and the wait ends when the count is
        // larger. With 0 the first load is answered, with 1 the second. The page is reported as
        // started and then loaded under the newest address. False means that no new load came.
        if (!RunUntil([&] { return Loads() > loadsBefore; })) return false;
        View().PageStarted(LastLoad());
        View().PageLoaded(LastLoad());
        return true;
    }
    // The page's share button, as the page posts it.
    bool PagePosts(const std::string& message) {
        // True once one more sheet than before has been shared, so this suits only messages that
        // should share something.
        const size_t before = sheet->SharedSheets().size();
        View().PagePostsMessage(message);
        return RunUntil([&] { return sheet->SharedSheets().size() > before; });
    }
    // Looks for part of a line among all lines gathered so far. A loop that expects the same text
    // in several cases has to clear the lines between them.
    bool LogHas(const std::string& text) const {
        for (const auto& line : fx.Messages())
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    // The tokens in these tests begin with "SECRET", so one search covers them all.
    void ExpectNoTokenInTheLog() {
        for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    }

    // The fixture keeps its own reference after installing the double, which lets a test read what
    // was loaded and play the page's events.
    std::shared_ptr<platform::webview::ScriptedWebViewPlugin> plugin = std::make_shared<platform::webview::ScriptedWebViewPlugin>();
    std::shared_ptr<platform::share::ScriptedShareSheet> sheet = std::make_shared<platform::share::ScriptedShareSheet>();
    FirebaseScripts::FirebaseManager* firebase = nullptr;
    ReferralHandler* panel = nullptr;
};

// Sends each message the way the panel does, through the handlers named in the config resource.
// The result says whether a handler claimed the message, not whether anything was shared: a known
// action with an unusable link is still claimed.
TEST_F(ReferralHandlerTest, TheShareButtonSharesATextLinkAndEveryOtherMessageSharesNothing) {
    Open();
    struct Case {
        const char* message;
        bool handled;
        const char* shared; // the link shared; null: no sheet
        const char* line;   // a line the message leaves; null: none looked for
    };
    const Case cases[] = {
        {R"({"action": "SHAREREFERRALURL", "referralUrl": "app://r?c=1"})", true, "app://r?c=1", nullptr},
        {R"({"action": "shareReferralUrl"})", true, nullptr, "missing valid referralUrl key"},
        {R"({"action": "shareReferralUrl", "referralUrl": 5})", true, nullptr, "missing valid referralUrl key"},
        {R"({"action": "shareReferralUrl", "referralUrl": ""})", true, nullptr, nullptr},
        {R"({"action": 5, "referralUrl": "app://r?c=2"})", false, nullptr, "could not parse"},
        {R"(shareReferralUrl{)", false, nullptr, "to JSON due to"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // A new sheet for each case, so an empty list proves that this message shared nothing.
        sheet = std::make_shared<platform::share::ScriptedShareSheet>();
        platform::share::ShareSheet::Install(sheet);
        auto retrieve = Config::ReferralEventProcessorConfig::RetrieveAsync();
        ASSERT_TRUE(Settle(retrieve));
        auto handled = retrieve.GetResult()->HandleJsMessage(c.message, std::make_shared<ReferralHandler::ReferralArgs>(panel));
        ASSERT_TRUE(Settle(handled));
        EXPECT_EQ(handled.GetResult(), c.handled);
        if (c.shared) {
            using Shared = platform::share::ScriptedShareSheet::Shared;
            // Comparing the whole list also rules out a second sheet for the same message.
            const std::vector<Shared> expected{Shared{kShareText + std::string(c.shared), "Vantor Referral Link"}};
            EXPECT_EQ(sheet->SharedSheets(), expected);
        } else {
            EXPECT_TRUE(sheet->SharedSheets().empty());
        }
        if (c.line) { EXPECT_TRUE(LogHas(c.line)) << c.line; }
        // The second and third cases expect the same line; without clearing, the third could pass
        // on the line of the second.
        fx.ClearLines();
    }
    // The handler itself turns a message whose action is no text away.
    Referral::Handlers::ReferralShareHandler handler;
    // Called without the chain, with both the raw text and its parsed form. The task must be
    // complete at once, with no frames run, and the log line quotes the raw text.
    auto direct = handler.Handle(R"({"action": 5})", Json{{"action", 5}}, std::make_shared<ReferralHandler::ReferralArgs>(panel));
    ASSERT_TRUE(direct.IsCompleted());
    EXPECT_FALSE(direct.GetResult());
    EXPECT_TRUE(LogHas(R"('{"action": 5}' is not formatted correctly)"));
}

// Follows one panel from a signed-out click through link creation, sharing and closing to the
// points history. The steps build on each other: the signed-out part must come before
// SignInPlayer, and the web view is reused, so its load count keeps growing.
TEST_F(ReferralHandlerTest, TheDetailsButtonCreatesTheLinkShowsItsPageAndThePageSharesIt) {
    Open();
    // Signed out: the button is disabled and nothing is asked; the points history loads nothing.
    panel->referralDetailsButton->Click();
    // The panel keeps its running work in pending; settling it before the next check or click
    // keeps the steps from overlapping.
    ASSERT_TRUE(Settle(panel->pending));
    EXPECT_FALSE(panel->referralDetailsButton->interactable());
    EXPECT_TRUE(backend->CallsTo(kCreate).empty());
    panel->referralLedgerButton->Click();
    ASSERT_TRUE(Settle(panel->pending));
    EXPECT_TRUE(LogHas("User is not signed in; cannot open web view"));
    EXPECT_EQ(Loads(), 0u);
    panel->closeButton->Click();
    ASSERT_TRUE(Settle(panel->pending));

    SignInPlayer();
    // Set before the click, because the click is what sends the request.
    backend->SetReply(kCreate, Json{{"token", "SECRET9"}, {"url", "app://referral?vantor_code=SECRET9"}});
    panel->referralDetailsButton->Click();
    // Checked before any frame runs: the button goes off within the click itself, so a second
    // click can't ask for another link.
    EXPECT_FALSE(panel->referralDetailsButton->interactable());
    // A blank page first, then the referral page with the link.
    ASSERT_TRUE(AnswerNextLoad(0));
    ASSERT_TRUE(AnswerNextLoad(1));
    ASSERT_EQ(Loads(), 2u);
    EXPECT_EQ(View().LoadedUrls()[0], "about:blank");
    EXPECT_TRUE(LastLoad().starts_with(std::string(kInfo) + "/?")) << LastLoad();
    // The link is escaped with lower-case hex, ":" as %3a, "/" as %2f, "?" as %3f and "=" as %3d,
    // so its own query can't be mistaken for part of the page's query.
    EXPECT_TRUE(LastLoad().ends_with("&referralUrl=app%3a%2f%2freferral%3fvantor_code%3dSECRET9")) << LastLoad();
    // Awaited only after both loads have been answered; then the button that went off at the click
    // must be on again.
    ASSERT_TRUE(Settle(panel->pending));
    EXPECT_TRUE(panel->IsPanelOpen());
    EXPECT_TRUE(panel->webView->WebViewVisible());
    EXPECT_TRUE(panel->referralDetailsButton->interactable());
    EXPECT_EQ(panel->webviewHeaderText->text(), "Referral Details");

    ASSERT_TRUE(PagePosts(R"({"action": "shareReferralUrl", "referralUrl": "app://referral?vantor_code=SECRET9"})"));
    ASSERT_EQ(sheet->SharedSheets().size(), 1u);
    EXPECT_EQ(sheet->SharedSheets()[0].text, kShareText + std::string("app://referral?vantor_code=SECRET9"));

    panel->closeButton->Click();
    ASSERT_TRUE(Settle(panel->pending));
    EXPECT_FALSE(panel->IsPanelOpen());
    EXPECT_TRUE(panel->closeButton->enabled());

    // The points history, titled as such.
    const size_t before = Loads();
    panel->referralLedgerButton->Click();
    ASSERT_TRUE(AnswerNextLoad(before));
    // The view's list still holds the earlier loads, so counting goes on from before. The wanted
    // page is again the second of two loads.
    ASSERT_TRUE(AnswerNextLoad(before + 1));
    EXPECT_TRUE(LastLoad().starts_with(std::string(kLedger) + "/?")) << LastLoad();
    ASSERT_TRUE(Settle(panel->pending));
    EXPECT_EQ(panel->webviewHeaderText->text(), "Points History");
    EXPECT_TRUE(panel->referralLedgerButton->interactable());
}

// Covers the two ways opening can fail: before a page is asked for, when the reply can't be used,
// and after, when the page itself fails. The first leaves only a log line and an empty panel, the
// second an alert.
TEST_F(ReferralHandlerTest, AReplyOfTheWrongShapeOrAFailedPageLeavesThePanelExplained) {
    Open();
    SignInPlayer();
    // An array instead of an object, a token that is a number, and a reply without a url.
    for (const Json& reply : {Json::array(), Json{{"token", 5}, {"url", "x"}}, Json{{"token", "T"}}}) {
        SCOPED_TRACE(reply.dump());
        backend->SetReply(kCreate, reply);
        panel->referralDetailsButton->Click();
        ASSERT_TRUE(Settle(panel->pending));
        EXPECT_TRUE(LogHas("CreateReferralToken: "));
        // Slid in with nothing shown, the button disabled until the panel closes.
        EXPECT_TRUE(panel->IsPanelOpen());
        EXPECT_FALSE(panel->webView->WebViewVisible());
        EXPECT_FALSE(panel->referralDetailsButton->interactable());
        // Closing is what turns the button on again, so the next reply in the loop can be tried
        // with a real click.
        panel->closeButton->Click();
        ASSERT_TRUE(Settle(panel->pending));
        EXPECT_TRUE(panel->referralDetailsButton->interactable());
        fx.ClearLines();
    }
    // A page that fails: the "Error" alert, whose Okay closes the panel.
    panel->referralLedgerButton->Click();
    // Loads() is read before any frame runs, so it is the count at the click. This answers the
    // first load only; the ledger page that follows is left open so that it can fail.
    ASSERT_TRUE(AnswerNextLoad(Loads()));
    ASSERT_TRUE(RunUntil([&] { return LastLoad().starts_with(kLedger); }));
    View().PageError("net::ERR_CONNECTION_REFUSED");
    // The work ends while the alert is still up, so it doesn't depend on the player pressing Okay.
    ASSERT_TRUE(Settle(panel->pending));
    auto alert = Referral::testing::ShownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Error");
    EXPECT_EQ(alert->Message, "Something went wrong! Please try again later.");
    Referral::testing::PressOkay(fx);
    ASSERT_TRUE(RunUntil([&] { return !panel->IsPanelOpen(); }));
}

// The remote switch "enable_referrals": on, off, absent.
class ReferralsSwitchTest : public ReferralHandlerTest, public ::testing::WithParamInterface<std::pair<Json, bool>> {};

// The switch governs the details button and its line together, while the points-history button
// stays in every case. The label is checked only when the button is shown.
TEST_P(ReferralsSwitchTest, ShowsTheDetailsButtonAndItsLineOnlyWhenOn) {
    const auto& [remote, shown] = GetParam();
    Open(remote);
    EXPECT_EQ(panel->referralDetailsButton->gameObject()->activeSelf(), shown);
    EXPECT_EQ(panel->expandingLine->activeSelf(), shown);
    EXPECT_TRUE(panel->referralLedgerButton->gameObject()->activeSelf());
    if (shown) {
        EXPECT_EQ(panel->referralDetailsButton->GetComponent<Referral::ReferralButtonText>()->referralButtonText->text(),
                  "Refer and earn");
    }
}

// An absent switch counts as off, the same as false.
INSTANTIATE_TEST_SUITE_P(Referrals, ReferralsSwitchTest,
                         ::testing::Values(std::pair{Json{{"enable_referrals", true}}, true},
                                           std::pair{Json{{"enable_referrals", false}}, false},
                                           std::pair{Json::object(), false}));

// Stores a token, raises the sign-in event by hand and checks the call, the alert and what remains
// stored. Any answer from the server forgets the token, even a failure code; only a call that
// fails keeps it for another try.
TEST_F(ReferralHandlerTest, ATokenKeptForTheNextSignInIsRedeemedThenAndForgottenOnAnyAnswer) {
    Open();
    struct Case {
        const char* what;
        std::string stored;
        std::function<void()> script;
        const char* message; // the alert's; null: none
        bool kept;
    };
    const std::vector<Case> cases{
        {"an empty token", "", [] {}, nullptr, false},
        {"the server's failure code", "SECRET1", [&] { backend->SetReply(kResolve, Json{{"code", "VANTOR_EMAIL_NOT_FOUND"}}); },
         "Your redemption code was not redeemed successfully.", false},
        {"a success", "SECRET2", [&] { backend->SetReply(kResolve, Json{{"code", "SUCCESS"}}); }, "Your code was redeemed successfully.",
         false},
        {"a failed call", "SECRET3",
         [&] { backend->SetFailure(kResolve, platform::backend::FunctionsErrorCode::Unavailable, "down"); }, nullptr, true},
    };
    SignInPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the call count below would include the earlier cases.
        backend->ClearCalls();
        c.script();
        PlayerPrefs::SetString(ReferralHandler::kREFERRAL_TOKEN_PREF, c.stored);
        // Starts from a finished task, so the later wait covers only what this sign-in event
        // starts, and ends at once if it starts nothing.
        panel->pending = rt::CompletedTask();
        Dashboard::DashboardManager::OnUserSignedIn->Raise();
        if (c.message) {
            ASSERT_TRUE(RunUntil([] { return Referral::testing::ShownAlert() != nullptr; }));
            EXPECT_EQ(Referral::testing::ShownAlert()->Message, c.message);
            Referral::testing::PressOkay(fx);
        }
        ASSERT_TRUE(Settle(panel->pending));
        // An empty token must not reach the server; any other is sent exactly once, under "buid".
        EXPECT_EQ(backend->CallsTo(kResolve).size(), c.stored.empty() ? 0u : 1u);
        if (!c.stored.empty()) { EXPECT_EQ(backend->CallsTo(kResolve)[0].Data["buid"], c.stored); }
        // For the empty token the left side is false whether or not the key remains, so that is
        // left unchecked. For "SECRET3" it is true only if the key is still there.
        EXPECT_EQ(PlayerPrefs::HasKey(ReferralHandler::kREFERRAL_TOKEN_PREF) && !c.stored.empty(), c.kept);
    }
    EXPECT_TRUE(LogHas("found saved referral token '<redacted>'"));
    // The lines aren't cleared in the loop, so this covers all the cases.
    ExpectNoTokenInTheLog();
}

} // namespace
