/*
 * Drives the cash-out controller through its shipped view with a scripted backend, a fixed clock
 * and a recording Lightning payout, and compares the events it raises, its label texts, alerts and
 * outgoing calls. The fixture's Open scripts the replies, signs in, builds the view and runs
 * SetupUI to its end; a test then clicks rows or calls a handler. Events land in one ordered list
 * of strings, so a test pins both which events came and their order. Tests about setup itself do
 * the same steps by hand, because Open throws away the events raised while loading.
 */
#include "sdk/Scripts/Cashout/CashOut.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/TextLabel.h"
#include "platform/backend/FunctionsException.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/notifications/LocalNotifications.h"
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Cashout/UI/Platform.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using Cashout::CashOut;
using Cashout::CashoutPlatform;
using Json = nlohmann::ordered_json;

namespace {

using namespace std::chrono_literals;

// 2026-03-05 00:00:00 UTC in milliseconds.
constexpr int64_t kMarch5 = 1772668800000;

// The JSON type keeps insertion order, and tests pick rows by position: row 0 is Coinbase with two
// currencies, row 1 is Lightning with one. Reordering these entries changes what Choose(0, 1)
// means.
Json Platforms() {
    return {{"coinbase", {{"name", "Coinbase"}, {"currencies", {"btc", "usdc"}}}},
            {"lightning", {{"name", "Lightning"}, {"currencies", {"sats"}}}}};
}

// The keys must match the ids in the platforms' currency lists. Choose(0, 1), for example, takes
// Coinbase's second id, "usdc", which leads here to the name "USD Coin" and the symbol "USDC".
Json Currencies() {
    return {{"btc", {{"name", "Bitcoin"}, {"symbol", "BTC"}}},
            {"usdc", {{"name", "USD Coin"}, {"symbol", "USDC"}}},
            {"sats", {{"name", "Bitcoin"}, {"symbol", ""}}}};
}

// Builds a complete cashoutConfig reply around one code. The availability flag follows from the
// code, so the two cannot disagree: "NONE" gives true, "TOO_SOON" gives false. The minimum of 1000
// points lies below the 1500 that Open grants by default, so tests start above it unless they pass
// other points.
Json CashoutReply(const char* code, Json lastCashout = Json::object(), int64_t nextAt = 0) {
    // The code is wrapped in a std::string so that its characters are compared; comparing two
    // const char* would compare addresses.
    return {{"isCashoutAvailable", std::string(code) == "NONE"},
            {"nextCashoutAvailableAt", nextAt},
            {"unavailableCashoutCode", code},
            {"minRequiredPoints", 1000},
            {"exchangeRate", 0.0001},
            {"bitcoinExchangeRate", 0.000000002},
            {"currencies", Currencies()},
            {"platforms", Platforms()},
            {"lastCashoutEmails", Json::object()},
            {"lastCashout", lastCashout}};
}

// The Lightning payout as the flow drives it, recorded.
class RecordingLightning : public Cashout::ILightningCashOut {
public:
    // The arguments are dropped, so tests can tell that Setup ran and when, but not what it was
    // given.
    void Setup(const std::optional<Json>&, UserRewardConfigPtr) override { calls.push_back("Setup"); }
    void Teardown() override { calls.push_back("Teardown"); }
    void BuildPendingUI() override { calls.push_back("BuildPendingUI"); }
    // The link is kept in the entry, so a test can check that it arrived unchanged.
    void HandleLNURL(const std::string& lnurl) override { calls.push_back("HandleLNURL " + lnurl); }
    // Returns whatever the test stored in wallet. It starts unset, which stands for a visit in
    // which no wallet was chosen.
    std::optional<std::string> SelectedLightningWallet() const override { return wallet; }
    std::vector<std::string> calls;
    std::optional<std::string> wallet;
};

// The shipped cash-out view over the scripted backend, with every event it raises recorded in order.
class CashOutTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // Brings a view to the loaded state. The order matters: replies and sign-in must be in place
    // before SetupUI, which loads with them, and the Lightning double and the subscriptions must
    // be attached before it runs.
    void Open(bool signedIn = true, Json reply = CashoutReply("NONE"), int points = 1500) {
        auto* manager = BootReady();
        // Pinning the time, and the local offset to zero below, makes countdowns and dates the
        // same on any machine: kMarch5 then reads "March 05, 2026", while a negative offset would
        // move it to March 4.
        engine::WallClock::SetUtcNow(engine::WallClock::TimePoint{} + std::chrono::milliseconds(kMarch5));
        engine::WallClock::SetLocalOffset(0s);
        backend->SetReply("vantorsdk-userRewardConfig", Data::testing::UrcReply(points));
        backend->SetReply("cashoutConfig", std::move(reply));
        if (signedIn) SignIn(manager, "Player@Example.com");
        view = Cashout::BuildCashOutView(nullptr);
        Quiet();
        // The template has already given the view a Lightning payout of its own, so the double has
        // to replace it after the build and before setup.
        view->lightningCashOut = lightning;
        Record();
        view->SetupUI();
        EXPECT_TRUE(Settle(view->pending));
        // Drops what loading raised, so a test's expected list holds only the events of its own
        // steps.
        events.clear();
    }

    // The controller alone: its screen is switched off, so only the controller's own alerts show.
    void Quiet() { view->gameObject()->GetComponent<Cashout::UI::CashOutUI>()->SetEnabled(false); }

    // Subscribes to the controller's events and turns each one raised into a string. The events
    // are static members, not members of the view, so this can run before SetupUI. A new event
    // must be added here, or the tests will not notice when it is raised.
    void Record() {
        // Writes the status into the entry, as in "CashingOut(true)", and leaves the platform out.
        // Tests that care about the platform read CurrentPlatform instead.
        auto flag = [this](const char* name) {
            return rt::Delegate<bool, CashoutPlatform>(
                [this, name](bool status, CashoutPlatform) { events.push_back(std::string(name) + (status ? "(true)" : "(false)")); });
        };
        auto plain = [this](const char* name) { return rt::Delegate<>([this, name] { events.push_back(name); }); };
        subs.push_back(CashOut::OnCashoutUnavailable->Subscribe(flag("Unavailable")));
        subs.push_back(CashOut::OnCashoutBefore->Subscribe(flag("CashoutBefore")));
        subs.push_back(CashOut::OnValidEmail->Subscribe(flag("ValidEmail")));
        subs.push_back(CashOut::OnInvalidEmail->Subscribe(flag("InvalidEmail")));
        subs.push_back(CashOut::OnCashingOut->Subscribe(flag("CashingOut")));
        subs.push_back(CashOut::OnCashoutComplete->Subscribe(flag("Complete")));
        subs.push_back(CashOut::OnMinimumPoints->Subscribe(rt::Delegate<int, int>(
            [this](int min, int curr) { events.push_back(rt::Format("MinimumPoints({0},{1})", min, curr)); })));
        // These events take no arguments, so a table of names and pointers serves for all of them.
        // The loop below dereferences twice: once for the pointer, once through the RunStatic
        // holder to reach the event.
        const std::pair<const char*, engine::RunStatic<CashOut::CashoutUnavailableEvent>*> plainEvents[] = {
            {"Processed", &CashOut::OnCashOutProcessed},   {"Processing", &CashOut::OnCashOutProcessing},
            {"BelowMinimum", &CashOut::OnBelowMinimumPoints}, {"TooSoon", &CashOut::OnTooSoon},
            {"EmailTooSoon", &CashOut::OnEmailTooSoon},     {"NoAuth", &CashOut::OnNoAuth},
            {"Default", &CashOut::OnDefault},               {"EmailAlreadyUsed", &CashOut::OnEmailAlreadyUsed},
            {"EmailAccountClosed", &CashOut::OnEmailAccountClosed}, {"PendingLightning", &CashOut::OnPendingLightning}};
        for (auto [name, event] : plainEvents) subs.push_back((*event)->Subscribe(plain(name)));
    }

    engine::Button* Row(engine::Transform* container, int index) {
        return container->GetChild(index)->gameObject()->GetComponent<engine::Button>();
    }
    // A label that is not bound reads as an empty string, so a missing one fails the text
    // comparison instead of crashing the run.
    std::string Text(const CashOut::TextRef& label) { return label ? label->text() : std::string(); }
    // Asks IsCreated first, so that Instance is called only when a manager exists; without one the
    // answer is null.
    std::shared_ptr<Popups::Alert> ShownAlert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // Runs one frame before reading, so an alert requested by the last step can come up. A frame
    // can itself raise events, so compare the event list before calling this. No alert gives an
    // empty string, which the tables use as "no alert expected".
    std::string AlertTitle() {
        fx.Frame();
        auto alert = ShownAlert();
        return alert ? alert->Title : std::string();
    }
    // Chooses the platform's row, then the currency's.
    void Choose(int platform, int currency) {
        // The platform must be clicked first, because the currency rows are filled from the chosen
        // platform. Choose(0, 1) clicks Coinbase and then the second of its two currencies.
        Row(view->PlatformContainer.Get(), platform)->Click();
        Row(view->CurrencyContainer.Get(), currency)->Click();
    }

    CashOut* view = nullptr;
    // Shared with the view, so the recorded calls stay readable from the test, and setting wallet
    // here changes what the view sees.
    std::shared_ptr<RecordingLightning> lightning = std::make_shared<RecordingLightning>();
    std::vector<std::string> events;
    // Holds the subscriptions as long as the fixture lives; their handlers capture this fixture
    // and write to events.
    std::vector<rt::Subscription> subs;
};

TEST_F(CashOutTest, UnavailableCodesRaiseTheirEvents) {
    Open();
    struct Case {
        const char* code;
        std::vector<std::string> events;
    };
    // Each code first raises Unavailable(true), and then the event for its reason. Camel-case and
    // upper-case spellings lead to the same event where both are listed, "NONE" adds nothing, and
    // codes without an event of their own end in Default. An address already in use withdraws the
    // unavailable state again before its own event.
    const Case cases[] = {
        {"belowMinimumPoints", {"Unavailable(true)", "BelowMinimum"}},
        {"BELOW_MINIMUM_POINTS", {"Unavailable(true)", "BelowMinimum"}},
        {"NO_AUTH", {"Unavailable(true)", "NoAuth"}},
        {"emailTooSoon", {"Unavailable(true)", "EmailTooSoon"}},
        {"tooSoon", {"Unavailable(true)", "TooSoon"}},
        {"emailAccountClosed", {"Unavailable(true)", "EmailAccountClosed"}},
        {"emailAlreadyUsed", {"Unavailable(true)", "Unavailable(false)", "EmailAlreadyUsed"}},
        {"NONE", {"Unavailable(true)"}},
        {"DEFAULT", {"Unavailable(true)", "Default"}},
        {"NO_PLATFORM", {"Unavailable(true)", "Default"}},
        {"ACCOUNT_PENDING_REVIEW", {"Unavailable(true)", "Default"}},
        {"unavailable", {"Unavailable(true)", "Default"}},
        {"TOO_SOON", {"Unavailable(true)", "TooSoon"}}, // no record of the last cash-out: acknowledged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // One view serves the whole table, so the list must be emptied before each case or earlier
        // events would be compared too.
        events.clear();
        view->HandleCashoutUnavailableCodeResult(c.code);
        EXPECT_EQ(events, c.events);
    }
}

TEST_F(CashOutTest, TooSoonShowsTheLastCashOutByItsStatus) {
    struct Case {
        const char* name;
        Json last;
        std::vector<std::string> events;
        // Pairs a pointer to a label member with its expected text, so one table can name
        // different labels for each case. A case checks only the labels it lists; others may still
        // hold text from the case before, since the view is shared.
        std::vector<std::pair<CashOut::TextRef CashOut::*, std::string>> texts;
        std::vector<std::string> lightningCalls;
    };
    // The base record, from which the variants below are copied with a few fields changed. The
    // times are sent as strings of milliseconds, so fundsSentAt has to be parsed before it can
    // appear as "March 05, 2026".
    const Json processed = {{"status", "PROCESSED"},     {"cryptoAmount", "0.0002"}, {"cryptoSymbol", "BTC"},
                            {"cryptoName", "Bitcoin"},   {"transferVia", "Coinbase"}, {"fundsSentAt", std::to_string(kMarch5)},
                            {"cashoutEmail", "jane@example.com"}, {"cashoutId", "c1"}};
    // The flag alone decides between the two outcomes for a processed cash-out: without it
    // Processed is raised, with it TooSoon. The amount label is filled either way.
    Json notified = processed;
    notified["userInAppNotified"] = true;
    // A finished Lightning payout takes its amount from amountBtc. The label must therefore show
    // 0.0001 BTC, not the 0.0002 of the base record.
    Json lightningDone = processed;
    lightningDone["transferVia"] = "Lightning";
    lightningDone["cryptoAmount"] = "";
    lightningDone["amountBtc"] = "0.0001";
    Json pending = processed;
    pending["status"] = "PENDING";
    Json pendingLightning = pending;
    pendingLightning["transferVia"] = "Lightning";
    // This status, unlike a plain PENDING sent via Lightning, brings in the Lightning payout
    // itself: Setup must be called before BuildPendingUI.
    Json pendingWallet = processed;
    pendingWallet["status"] = "PENDING_LIGHTNING";
    Json unknown = processed;
    unknown["status"] = "SOMETHING_ELSE";
    const Case cases[] = {
        {"pending", pending, {"Unavailable(true)", "Processing"},
         {{&CashOut::CompleteAvailableTitle, "Your Bitcoin is on its way"},
          {&CashOut::CompleteAvailableBody,
           "<color=#00B5D0>0.0002</color> <color=#00B5D0>BTC</color> will be in your Coinbase account\nin minutes."}},
         {}},
        {"pending lightning payout", pendingLightning, {"Unavailable(true)", "Processing"},
         {{&CashOut::CompleteAvailableBody, "<color=#00B5D0>0.0002</color> <color=#00B5D0>BTC</color> will be in your wallet\nin minutes."}},
         {}},
        {"waiting for the wallet", pendingWallet, {"Unavailable(true)", "PendingLightning"}, {}, {"Setup", "BuildPendingUI"}},
        {"processed, not notified", processed, {"Unavailable(true)", "Processed"},
         {{&CashOut::LastCashOutAmount, "0.0002 BTC"},
          {&CashOut::LastCashOutBody, "was sent to your Coinbase address on March 05, 2026."},
          {&CashOut::LastCashOutSubtext, "You will receive an email from Coinbase with a link to complete the process."},
          {&CashOut::CompleteTitle, "0.0002 BTC"},
          {&CashOut::CompleteBody, "was sent to your Coinbase account (<color=yellow>jane@example.com</color>) on March 05, 2026."}},
         {}},
        {"processed, notified", notified, {"Unavailable(true)", "TooSoon"}, {{&CashOut::LastCashOutAmount, "0.0002 BTC"}}, {}},
        {"lightning, not notified", lightningDone, {"Unavailable(true)", "Processed"},
         {{&CashOut::LastCashOutAmount, "0.0001 BTC"},
          {&CashOut::LastCashOutBody, "was sent to your lightning wallet on March 05, 2026."},
          {&CashOut::LastCashOutSubtext, "Look out for a confirmation email with further details."},
          {&CashOut::CompleteBody, "was sent to your lightning wallet on March 05, 2026"}},
         {}},
        {"unknown status counts as processed", unknown, {"Unavailable(true)", "Processed"}, {}, {}},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        lightning->calls.clear();
        // The handler takes the record from this field, not from a parameter, so it must be set
        // before the call.
        view->lastCashOutData = c.last;
        view->HandleCashoutUnavailableCodeResult("TOO_SOON");
        EXPECT_EQ(events, c.events);
        for (const auto& [label, text] : c.texts) EXPECT_EQ(Text(view->*label), text);
        EXPECT_EQ(lightning->calls, c.lightningCalls);
    }
}

TEST_F(CashOutTest, RedemptionAnswersRaiseTheirEventsAndAlerts) {
    struct Case {
        const char* action;
        std::vector<std::string> events;
        const char* alert;
    };
    // The answers fall into three groups. Some take the same path as the unavailable codes and
    // start with Unavailable(true). A bad address, a wrong code and an unknown action raise one
    // event each. The last two raise no event and show an alert instead.
    const Case cases[] = {
        {"belowMinimumPoints", {"Unavailable(true)", "BelowMinimum"}, ""},
        {"emailAlreadyUsed", {"Unavailable(true)", "Unavailable(false)", "EmailAlreadyUsed"}, ""},
        {"tooSoon", {"Unavailable(true)", "TooSoon"}, ""},
        {"unavailable", {"Unavailable(true)", "Default"}, ""},
        {"invalidEmail", {"InvalidEmail(true)"}, ""},
        {"codeWrongRetry", {"Default"}, ""},
        {"somethingNew", {"Default"}, ""},
        {"retriesExhausted", {}, "Too Many Tries"},
        {"internalError", {}, "Something Went Wrong"},
    };
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        events.clear();
        // Switches the loading display on first, so that finding it off after an alert proves the
        // handler hid it.
        view->ToggleLoading(true);
        view->HandleRedeemResult(Json{{"action", c.action}, {"verifyEmail", "jane@example.com"}});
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(AlertTitle(), c.alert);
        if (*c.alert) { EXPECT_FALSE(view->Loading->activeSelf()); }
        // The alert is dismissed and a frame run before the next case; otherwise its title would
        // be read again there.
        if (auto alert = ShownAlert()) alert->Dismiss();
        fx.Frame();
    }
}

TEST_F(CashOutTest, AWithdrawalLinkGoesToTheWalletWhateverTheActionAndNeverToTheLog) {
    Open();
    fx.ClearLines();
    // The action alone would just raise Default. The link must still reach the wallet, so handling
    // it cannot depend on the action.
    view->HandleRedeemResult(Json{{"action", "codeWrongRetry"}, {"verifyEmail", "jane@example.com"}, {"lnurl", "LNURL1SECRET"}});
    EXPECT_EQ(events, (std::vector<std::string>{"Default"}));
    EXPECT_EQ(lightning->calls, (std::vector<std::string>{"HandleLNURL LNURL1SECRET"}));
    // The lines were cleared after Open, so these are the ones written while the answer was
    // handled. The link can be used to withdraw by whoever holds it, so neither it nor the address
    // may appear.
    for (const auto& line : fx.Messages()) {
        EXPECT_EQ(line.find("LNURL1SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("jane@example.com"), std::string::npos) << line;
    }
}

TEST_F(CashOutTest, TheCountdownShowsOnlyItsLeadingParts) {
    const int64_t day = 86400000, hour = 3600000, minute = 60000, second = 1000;
    // Days come with hours, while smaller units are dropped: 2 days, 3 hours and 5 seconds give
    // "2d 3h ". With 5 minutes and 42 seconds only the minutes show, and seconds appear when
    // nothing larger is left. The trailing space is part of the expected text.
    const std::pair<int64_t, const char*> cases[] = {
        {2 * day + 3 * hour + 5 * second, "2d 3h "},
        {5 * minute + 42 * second, "5min "},
        {42 * second, "42s"},
    };
    Open(true, CashoutReply("TOO_SOON", Json::object(), kMarch5 + day));
    for (auto [span, text] : cases) {
        SCOPED_TRACE(text);
        // Sets the clock back for each case, so the remaining time is exactly the span that is
        // then added to kMarch5.
        engine::WallClock::SetUtcNow(engine::WallClock::TimePoint{} + std::chrono::milliseconds(kMarch5));
        (*CashOut::userCashoutConfig)->NextCashoutAvailableAt = kMarch5 + span;
        view->UpdateNextCashoutTimer();
        EXPECT_EQ(Text(view->ResetTime), text);
        EXPECT_TRUE(view->ResetTimer->activeSelf());
    }
    // Past the moment the countdown leaves its text alone.
    (*CashOut::userCashoutConfig)->NextCashoutAvailableAt = kMarch5 - second;
    // The target is now one second in the past. The expected "42s" is left over from the last
    // table entry, so this check depends on the order of the cases.
    view->UpdateNextCashoutTimer();
    EXPECT_EQ(Text(view->ResetTime), "42s");
}

TEST_F(CashOutTest, AnAllowedCashOutIsAnnouncedEveryFrameAndAFinishedViewStopsCounting) {
    // The reply says below minimum, yet the 1500 points exceed the 1000 required, so the
    // controller announces Unavailable(false) on each frame. Three frames give three entries.
    Open(true, CashoutReply("BELOW_MINIMUM_POINTS"), 1500);
    for (int i = 0; i < 3; ++i) fx.Frame();
    EXPECT_EQ(events, (std::vector<std::string>(3, "Unavailable(false)")));
    // Leaving must also stop the per-frame work: the next frame may raise nothing more.
    view->OnBackButtonPressed();
    events.clear();
    fx.Frame();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(platform::navigation::GameEventMessages::SentNames().back(), "dashboard");
}

TEST_F(CashOutTest, ASignedOutPlayerIsReadyWithoutACallOrAnEvent) {
    auto* manager = BootReady();
    (void)manager;
    // Built by hand because Open clears the event list after setup, and here the silence during
    // setup is what is checked.
    view = Cashout::BuildCashOutView(nullptr);
    Quiet();
    Record();
    view->SetupUI();
    ASSERT_TRUE(Settle(view->pending));
    EXPECT_TRUE(view->IsReady);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(backend->CallsTo("cashoutConfig").empty());
    EXPECT_FALSE(view->Loading->activeSelf());
}

TEST_F(CashOutTest, ALoadWithoutConfigurationHidesLoadingAndShowsTheStandardAlert) {
    auto* manager = BootReady();
    // The failure has to be scripted before SetupUI asks for the configuration. Setup still
    // finishes, but IsReady stays false, which tells this state from the signed-out one, where it
    // becomes true without a call.
    backend->SetFailure("cashoutConfig", platform::backend::FunctionsErrorCode::Internal, "boom");
    SignIn(manager);
    view = Cashout::BuildCashOutView(nullptr);
    Quiet();
    Record();
    view->SetupUI();
    ASSERT_TRUE(Settle(view->pending));
    EXPECT_FALSE(view->IsReady);
    EXPECT_FALSE(view->Loading->activeSelf());
    EXPECT_EQ(AlertTitle(), "Oops!");
    EXPECT_TRUE(events.empty());
}

TEST_F(CashOutTest, EachPlatformButtonChoosesItsOwnPlatformAfterEverySetUp) {
    Open();
    auto* platforms = view->PlatformContainer.Get();
    ASSERT_EQ(platforms->childCount(), 2);
    // The first row shows the platform's key, "coinbase", while the second shows the name
    // "Lightning". Clicking them selects by the full name in both cases.
    EXPECT_EQ(platforms->GetChild(0)->gameObject()->GetComponent<Cashout::UI::Platform>()->platformName->text(), "coinbase");
    EXPECT_EQ(platforms->GetChild(1)->gameObject()->GetComponent<Cashout::UI::Platform>()->platformName->text(), "Lightning");
    Row(platforms, 1)->Click();
    EXPECT_EQ(view->CurrentPlatform.name, "Lightning");
    Row(platforms, 0)->Click();
    EXPECT_EQ(view->CurrentPlatform.name, "Coinbase");
    EXPECT_EQ(view->CurrencyContainer->childCount(), 2);

    // The server now offers one platform, another one: the old row names and chooses it, the second hides.
    Json reply = CashoutReply("NONE");
    // Replaces the whole platform map, so two platforms become one. Its currency id still exists
    // in the currency map.
    reply["platforms"] = {{"paypal", {{"name", "PayPal"}, {"currencies", {"usdc"}}}}};
    backend->SetReply("cashoutConfig", reply);
    view->SetupUI();
    ASSERT_TRUE(Settle(view->pending));
    // Rows are kept and reused: two children remain, the surplus one is merely inactive. Counting
    // children therefore does not tell how many platforms are offered.
    ASSERT_EQ(platforms->childCount(), 2);
    EXPECT_FALSE(platforms->GetChild(1)->gameObject()->activeSelf());
    Row(platforms, 0)->Click();
    EXPECT_EQ(view->CurrentPlatform.name, "PayPal");
    // A second setup must replace the click listener on a reused row, not add to it; otherwise one
    // click would also run the choice made for the old platform.
    EXPECT_EQ(Row(platforms, 0)->onClick.Count(), 1u);
}

// One address scenario: storedEmails is the server's map from platform id to the last address
// used, account is the signed-in address, and events and field are what choosing Coinbase must
// produce.
struct AddressCase {
    const char* name;
    Json storedEmails;
    std::string account;
    std::vector<std::string> events;
    std::string field;
};

class CashOutAddressTest : public CashOutTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(CashOutAddressTest, ThePlatformChoiceFillsTheAddressUnlessItIsAPrivateRelay) {
    const AddressCase& c = GetParam();
    Json reply = CashoutReply("NONE");
    reply["lastCashoutEmails"] = c.storedEmails;
    auto* manager = BootReady();
    backend->SetReply("cashoutConfig", reply);
    backend->SetReply("vantorsdk-userRewardConfig", Data::testing::UrcReply(1500));
    // The account varies by case, whereas Open signs in with a fixed address, so the setup steps
    // are repeated here.
    SignIn(manager, c.account);
    view = Cashout::BuildCashOutView(nullptr);
    Quiet();
    Record();
    view->SetupUI();
    ASSERT_TRUE(Settle(view->pending));
    events.clear();
    Row(view->PlatformContainer.Get(), 0)->Click();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(view->EmailInputField->text(), c.field);
    EXPECT_TRUE(view->CurrencySelectionAnimator->GetTrigger(CashOut::OpenCurrency));
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, CashOutAddressTest,
    ::testing::Values(
        AddressCase{"Stored", {{"coinbase", "old@example.com"}}, "player@example.com", {"CashoutBefore(true)"}, "old@example.com"},
        AddressCase{"StoredRelay", {{"coinbase", "x1@privaterelay.appleid.com"}}, "player@example.com", {"CashoutBefore(true)"}, ""},
        AddressCase{"Account", Json::object(), "player@example.com", {"CashoutBefore(false)"}, "player@example.com"},
        AddressCase{"AccountRelay", Json::object(), "x2@privaterelay.appleid.com", {"CashoutBefore(false)"}, ""}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return std::string(info.param.name); });

TEST_F(CashOutTest, TheCurrencyChoiceSetsTheValueLabelsAndTheBackButton) {
    Open();
    Choose(0, 1);
    EXPECT_EQ(view->CurrentCurrency.symbol, "USDC");
    EXPECT_EQ(Text(view->BitcoinAmount), "USD COIN");
    EXPECT_EQ(Text(view->TopLabel), "CONVERT TO");
    EXPECT_EQ(Text(view->BottomLabel), "CONVERSION RATE MAY VARY");
    EXPECT_TRUE(view->CurrencySelectionAnimator->GetTrigger(CashOut::NextPage));
    // Choosing platform and currency together must tear Lightning down exactly once, and never set
    // it up for Coinbase.
    EXPECT_EQ(lightning->calls, (std::vector<std::string>{"Teardown"}));
    view->BackToCurrencyScreen->Click();
    EXPECT_FALSE(view->CurrencySelectionAnimator->GetTrigger(CashOut::NextPage));
    EXPECT_TRUE(view->CurrencySelectionAnimator->GetTrigger(CashOut::Return));
    // Setup and choices must leave a single listener on the button, or one press would go back
    // more than once.
    EXPECT_EQ(view->BackToCurrencyScreen->onClick.Count(), 1u);

    lightning->calls.clear();
    Choose(1, 0);
    EXPECT_EQ(Text(view->TopLabel), "VALUE");
    EXPECT_EQ(Text(view->BottomLabel), "BITCOIN");
    EXPECT_EQ(lightning->calls, (std::vector<std::string>{"Setup"}));
}

TEST_F(CashOutTest, TheRequestCarriesTheAddressInLowerCaseAndThePlatformInUpperCase) {
    Open();
    Choose(1, 0);
    // The text is set after Choose, because choosing a platform fills the field itself and would
    // overwrite it.
    view->EmailInputField->SetText("Jane.Doe@Example.COM");
    lightning->wallet = "wallet-7";
    EXPECT_EQ(view->BuildRedeemRequest(),
              (Json{{"email", "jane.doe@example.com"}, {"currency", ""}, {"transferVia", "LIGHTNING"}, {"walletId", "wallet-7"}}));
    // With no wallet chosen the key must be left out altogether, not sent as null, hence the check
    // with contains.
    lightning->wallet.reset();
    EXPECT_FALSE(view->BuildRedeemRequest().contains("walletId"));
}

TEST_F(CashOutTest, SubmitChecksTheAddressAndAsksToConfirmAChangedOne) {
    Json last = {{"status", "PROCESSED"}, {"cashoutEmail", "jane@example.com"}, {"userInAppNotified", true}};
    Open(true, CashoutReply("NONE", last));
    Choose(0, 0);
    // Choosing the platform raised CashoutBefore, which does not belong to the submit sequence.
    events.clear();
    view->EmailInputField->SetText("not an address");
    view->OnSubmitButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"CashingOut(true)"}));
    EXPECT_EQ(Text(view->ErrorText), "Please enter a valid Coinbase email address.");

    events.clear();
    // Matches the address of the last cash-out exactly, so ValidEmail is raised without a
    // confirmation. No redemption is sent either: the single call counted further down belongs to
    // the confirmed address.
    view->EmailInputField->SetText("jane@example.com");
    view->OnSubmitButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"CashingOut(true)", "ValidEmail(true)"}));

    // Only the letter case differs: still a change to confirm; YES sends the lower-case address.
    events.clear();
    backend->SetReply("redeemVantorPoints", Json{{"action", "invalidEmail"}, {"verifyEmail", ""}});
    fx.ClearLines();
    view->EmailInputField->SetText("Jane@example.com");
    view->OnSubmitButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"CashingOut(true)"}));
    EXPECT_EQ(AlertTitle(), "Please Confirm Cash Out Email");
    // Calls the button's handler directly, which stands in for pressing YES. The request goes out
    // only from here, so pending is settled before the calls are counted.
    ShownAlert()->PositiveButton->Handler();
    ASSERT_TRUE(Settle(view->pending));
    auto calls = backend->CallsTo("redeemVantorPoints");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].Data["email"], "jane@example.com");
    EXPECT_EQ(calls[0].Data["transferVia"], "COINBASE");
    EXPECT_EQ(events.back(), "InvalidEmail(true)");
    for (const auto& line : fx.Messages()) EXPECT_EQ(line.find("jane@example.com"), std::string::npos) << line;
}

TEST_F(CashOutTest, ACreatedCashOutCompletesAndSchedulesTheNotification) {
    Open();
    Choose(0, 0);
    view->EmailInputField->SetText("jane@example.com");
    backend->SetReply("redeemVantorPoints", Json{{"action", "cashoutCreated"}, {"verifyEmail", "jane@example.com"}});
    const int64_t next = kMarch5 + 86400000;
    Json last = {{"status", "PENDING"},       {"cryptoName", "Bitcoin"}, {"cryptoAmount", "0.0002"},
                 {"cryptoSymbol", "BTC"},     {"transferVia", "COINBASE"}, {"cashoutId", "c9"},
                 {"nextCashoutAvailableAt", std::to_string(next)}};
    // Replaces the reply that Open loaded. The flow fetches the configuration again after a
    // created cash-out, and the title and the notification time come from this second reply.
    backend->SetReply("cashoutConfig", CashoutReply("TOO_SOON", last, next));
    events.clear();
    view->RedeemLoyaltyPoints();
    // Waits for the completion event first and then for the rest of the pending work, so that the
    // labels and the notification are in place when they are read.
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    ASSERT_TRUE(Settle(view->pending));
    EXPECT_EQ(events, (std::vector<std::string>{"Complete(false)"}));
    EXPECT_EQ(Text(view->CompleteAvailableTitle), "Your Bitcoin is on its way");
    auto pending = platform::notifications::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, 3);
    // The fire time is local. It can be compared with next directly because Open set the local
    // offset to zero; here it is midnight on March 6, one day after the pinned clock.
    EXPECT_EQ(pending[0].fireTimeLocal, engine::WallClock::TimePoint{} + std::chrono::milliseconds(next));

    // The acknowledgement: the cash-out by its id, then once more with no data.
    events.clear();
    view->OnCashOutCompleteButtonPressed();
    EXPECT_EQ(events, (std::vector<std::string>{"TooSoon"}));
    // The acknowledgements go out after the button handler returns, so the test runs on until both
    // have been recorded before reading them by index.
    ASSERT_TRUE(RunUntil([&] { return backend->CallsTo("userNotifiedOfCashout").size() == 2; }));
    auto acks = backend->CallsTo("userNotifiedOfCashout");
    EXPECT_EQ(acks[0].Data["cashoutId"], "c9");
    EXPECT_FALSE(acks[1].Data.contains("cashoutId"));
}

TEST_F(CashOutTest, AFailedRedemptionShowsItsAlertAndHidesLoading) {
    Open();
    Choose(0, 0);
    view->EmailInputField->SetText("jane@example.com");
    backend->SetFailure("redeemVantorPoints", platform::backend::FunctionsErrorCode::Unavailable, "down");
    view->RedeemLoyaltyPoints();
    // The pending work settles even though the call failed, since the flow handles the error
    // itself. A failed call shows "Cashout Failed", unlike an answer with the action
    // "internalError", which shows "Something Went Wrong".
    ASSERT_TRUE(Settle(view->pending));
    EXPECT_EQ(AlertTitle(), "Cashout Failed");
    EXPECT_FALSE(view->Loading->activeSelf());
}

} // namespace
