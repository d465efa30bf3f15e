/*
 * Drives the Lightning cash-out through the built view, with a scripted native layer and a
 * scripted backend standing for the device and the server. Open boots the app, signs a player in
 * and shows the view; from there a test clicks the view's buttons or calls Setup, SelectWallet and
 * Teardown directly. Results are read from the widgets, the recorded native and backend calls, and
 * the log. Packages and replies have to be in place before the step that asks for them, since both
 * are looked up at that moment. Several tests also scan the log to show that no withdrawal link
 * reaches it.
 */
#include "sdk/Scripts/Cashout/LightningCashOut.h"

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/rendering/SpriteCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "platform/android/AndroidNative.h"
#include "platform/android/ScriptedAndroidNative.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Cashout/CashOut.h"
#include "sdk/Scripts/Cashout/CashOutViewTemplate.h"
#include "sdk/Scripts/Cashout/Lnurl.h"
#include "sdk/Scripts/Cashout/UI/CashOutUI.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/General/AlertManager.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace VantorSDK::Scripts;
using Cashout::CashOut;
using Cashout::LightningCashOut;
using Json = nlohmann::ordered_json;

namespace {

using namespace std::chrono_literals;

// Milliseconds since the epoch: exactly 20517 days of 86400000 ms, so midnight UTC. Open sets the
// clock to it, and the replies and records count from it.
constexpr int64_t kMarch5 = 1772668800000;
// Encode writes upper case, so the tests compare the native calls with this exact text; a
// lower-case copy has to be made where one is needed.
const std::string kLink = Cashout::Lnurl::Encode("https://127.0.0.1:8443/lnurlw/9f8e7d6c5b4a");

// The configured wallets; "twin" shares kite's id, so a lookup by id finds the later one.
constexpr const char* kWallets = R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig", "supportedWallets": [
    {"DisplayName": "Ember Wallet", "BundleId": "dev.ember", "UrlScheme": "ember-wallet:", "WalletID": "ember"},
    {"DisplayName": "Kite Wallet", "BundleId": "dev.kite", "Icon": "wallets/kite", "UrlScheme": "kite:", "WalletID": "kite"},
    {"DisplayName": "Harbor Wallet", "BundleId": "dev.harbor", "UrlScheme": "lightning:", "WalletID": "harbor"}]})";

// Builds the whitelist as the server sends it, id to flag. The ordered JSON keeps the order given
// here, which lets a test pass the ids in another order than the configuration. An empty list
// still gives an object, not null.
Json WhiteList(std::initializer_list<std::pair<const char*, bool>> entries) {
    Json list = Json::object();
    for (auto [id, recommended] : entries) list[id] = {{"recommended", recommended}};
    return list;
}

// Builds a cashoutConfig reply around its unavailability code. The minimum of 1000 points lies
// below the 1500 that Open gives the player, so the balance is no obstacle.
Json Reply(const char* code, Json whiteList, Json lastCashout = Json::object()) {
    // Availability follows from the code, so the two cannot disagree: "NONE" gives true,
    // "TOO_SOON" gives false. The next cash-out is one day (86400000 ms) after the fixed clock.
    return {{"isCashoutAvailable", std::string(code) == "NONE"},
            {"nextCashoutAvailableAt", kMarch5 + 86400000},
            {"unavailableCashoutCode", code},
            {"minRequiredPoints", 1000},
            {"exchangeRate", 0.0001},
            {"bitcoinExchangeRate", 0.000000002},
            {"currencies", {{"sats", {{"name", "Satoshis"}, {"symbol", ""}}}}},
            {"platforms", {{"lightning", {{"name", "Lightning"}, {"currencies", {"sats"}}}}}},
            {"lastCashoutEmails", Json::object()},
            {"lightningWalletWhitelist", std::move(whiteList)},
            {"lastCashout", std::move(lastCashout)}};
}

// Holds the scripted device and, once Open has run, the view and its Lightning part. Both pointers
// stay null until then, so a test calls Open before it touches them.
class LightningCashOutTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // The wallet file is only written here, and Open does the booting. A test can therefore still
    // replace the file or install packages before it calls Open.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::android::AndroidNative::Install(native);
        fx.WriteResource("Lightning Wallets.json", kWallets);
    }

    // Brings the view to the point where the given cashoutConfig reply has been loaded and acted
    // on. Both replies are set before the sign-in and the view's load, which ask for them.
    void Open(Json reply) {
        auto* manager = BootReady();
        // The clock is fixed after the boot and before anything is loaded, and the local offset is
        // zero, so times in the replies compare the same on every machine.
        engine::WallClock::SetUtcNow(engine::WallClock::TimePoint{} + std::chrono::milliseconds(kMarch5));
        engine::WallClock::SetLocalOffset(0s);
        auto rewards = Data::testing::UrcReply(1500);
        // The summary shows this text as it stands, trailing zero included; a number would lose
        // the zero.
        rewards["vantorPointsBTCValue"] = "0.0000150";
        backend->SetReply("vantorsdk-userRewardConfig", rewards);
        backend->SetReply("cashoutConfig", std::move(reply));
        SignIn(manager, "player@example.com");
        view = Cashout::BuildCashOutView(nullptr);
        // Disabling the component runs its OnDisable, which takes its handlers off the CashOut
        // events. The view then works without the screen's reactions, while the component's
        // animator can still be read.
        view->gameObject()->GetComponent<Cashout::UI::CashOutUI>()->SetEnabled(false);
        // The argument true includes inactive children, as the Lightning screen need not be
        // showing yet.
        lightning = view->gameObject()->GetComponentInChildren<LightningCashOut>(true);
        ASSERT_TRUE(lightning);
        // Shown a second time, as the dashboard does: the view then listens to its screens and loads.
        view->gameObject()->SetActive(false);
        view->gameObject()->SetActive(true);
        // Both conditions are needed: IsReady alone could hold while the task in pending is still
        // running, and its end would then fall into the test.
        ASSERT_TRUE(RunUntil([&] { return view->IsReady && view->pending.IsCompleted(); }));
        // Lines from the boot and the load go, so that a test which looks for a line finds only
        // what it caused itself.
        fx.ClearLines();
    }

    // Chooses the Lightning platform and its currency, as the player does.
    void ChooseLightning() {
        // Reply offers one platform with one currency, so row 0 is the choice in both containers.
        // The platform comes first because the currency belongs to it.
        Row(view->PlatformContainer.Get(), 0)->Click();
        Row(view->CurrencyContainer.Get(), 0)->Click();
    }

    static engine::Button* Row(engine::Transform* container, int index) {
        return container->GetChild(index)->gameObject()->GetComponent<engine::Button>();
    }
    static engine::Button* ButtonOf(Cashout::LightningWalletOptionDisplay* option) {
        return option->transform()->Find("Wallet Button")->gameObject()->GetComponent<engine::Button>();
    }
    // Reads the names from the container's children in their order, so a comparison checks the
    // order on screen as well as the content.
    static std::vector<std::string> Names(engine::Transform* container) {
        std::vector<std::string> names;
        for (int i = 0; i < container->childCount(); ++i)
            names.push_back(container->GetChild(i)->gameObject()->GetComponent<Cashout::LightningWalletOptionDisplay>()->displayNameText->text());
        return names;
    }
    // The native layer records a call as its name followed by its arguments, such as
    // "StartActivity ViewIntent". Matching only at the start keeps a name inside an argument from
    // counting.
    std::vector<std::string> NativeCalls(const std::string& prefix) const {
        std::vector<std::string> calls;
        for (const auto& call : native->Calls())
            if (call.rfind(prefix, 0) == 0) calls.push_back(call);
        return calls;
    }
    // Runs one frame first, so that an alert queued by the last click can become the current one.
    // Returns null when no alert manager exists, without asking for its instance.
    std::shared_ptr<Popups::Alert> Alert() {
        fx.Frame();
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }
    // No line shows a withdrawal link, whatever its case.
    void ExpectNoLinkLogged() {
        // Works on a lower-cased copy, since links appear in both cases in these tests. "lnurl1"
        // is the prefix with bech32's separator, so a message that merely says "LNURL" does not
        // count as a leak.
        for (auto line : fx.Messages()) {
            std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
            EXPECT_EQ(line.find("lnurl1"), std::string::npos) << line;
        }
    }

    // Shared with AndroidNative, which gets it in SetUp. A test that replaces it must install the
    // new one as well, or it would record nothing.
    std::shared_ptr<platform::android::ScriptedAndroidNative> native = std::make_shared<platform::android::ScriptedAndroidNative>();
    CashOut* view = nullptr;
    LightningCashOut* lightning = nullptr;
};

// A wallet is listed only if it is configured, whitelisted and installed. With nothing to list,
// the recommended ones are shown instead, installed or not being no longer a question.
TEST_F(LightningCashOutTest, OnlyConfiguredWhitelistedInstalledWalletsAreListedInTheirOrder) {
    struct Case {
        const char* what;
        Json whiteList;
        std::vector<std::string> installed;
        std::vector<std::string> listed;
        std::vector<std::string> recommended; // shown only when nothing is listed
    };
    // The first case whitelists harbor, kite, ember but expects Ember, Kite, Harbor: the
    // configuration decides the order. In the second, "other" is whitelisted and installed yet not
    // configured, and Ember is installed yet not whitelisted, so both are left out.
    const Case cases[] = {
        {"all of them", WhiteList({{"harbor", false}, {"kite", false}, {"ember", false}}), {"dev.ember", "dev.kite", "dev.harbor"},
         {"Ember Wallet", "Kite Wallet", "Harbor Wallet"}, {}},
        {"an unknown id and an unlisted wallet", WhiteList({{"kite", false}, {"harbor", true}, {"other", true}}),
         {"dev.ember", "dev.kite", "dev.harbor", "other"}, {"Kite Wallet", "Harbor Wallet"}, {"Harbor Wallet"}},
        {"one installed", WhiteList({{"ember", false}, {"kite", false}, {"harbor", false}}), {"dev.harbor"}, {"Harbor Wallet"}, {}},
        {"none installed", WhiteList({{"ember", false}, {"kite", true}, {"harbor", true}}), {}, {}, {"Kite Wallet", "Harbor Wallet"}},
        {"no whitelist", Json::object(), {"dev.ember"}, {}, {}},
    };
    // Opened with an empty whitelist, so the view's own load lists no wallet and each case starts
    // from its own Setup.
    Open(Reply("NONE", WhiteList({})));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new device for each case: packages stay installed on the old one, and "dev.ember" from
        // the first case would otherwise turn up in "none installed".
        native = std::make_shared<platform::android::ScriptedAndroidNative>();
        platform::android::AndroidNative::Install(native);
        for (const auto& package : c.installed) native->Install(package);
        lightning->Setup(c.whiteList, nullptr);
        EXPECT_EQ(Names(lightning->lightningWalletOptionContainer.Get()), c.listed);
        EXPECT_EQ(lightning->OptionDisplays().size(), c.listed.size());
        EXPECT_EQ(Names(lightning->recommendedWalletOptionContainer.Get()), c.recommended);
        // Exactly one of the two windows shows, decided by whether the list is empty; the summary
        // waits until a wallet is chosen.
        EXPECT_EQ(lightning->chooseWalletWindow->activeSelf(), !c.listed.empty());
        EXPECT_EQ(lightning->recommendWalletWindow->activeSelf(), c.listed.empty());
        EXPECT_FALSE(lightning->cashOutSummary->gameObject()->activeSelf());
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log,
                               "Finishing building " + std::to_string(c.listed.size()) + " lightning wallet options."));
        // Takes the built options away before the next Setup, so that one case's entries are not
        // counted in the next.
        lightning->Teardown();
    }
}

// The whole road through the view: download, install, choose, confirm, the link opens the wallet, and
// the focus coming back first refreshes the view, then rebuilds the list.
TEST_F(LightningCashOutTest, AWalletInstalledFromItsStorePageIsChosenAndOpenedWithTheLink) {
    // Neither wallet is installed yet, and only kite is recommended, so the download window opens
    // with kite as its first entry.
    Open(Reply("NONE", WhiteList({{"ember", false}, {"kite", true}})));
    ChooseLightning();
    EXPECT_TRUE(view->gameObject()->GetComponent<Cashout::UI::CashOutUI>()->UIAnimator->GetBool("Lightning"));
    ASSERT_TRUE(lightning->recommendWalletWindow->activeSelf());
    auto* recommended = lightning->recommendedWalletOptionContainer->GetChild(0)->gameObject()->GetComponent<Cashout::LightningWalletOptionDisplay>();
    EXPECT_EQ(recommended->buttonText->text(), "DOWNLOAD");
    EXPECT_EQ(recommended->walletIcon->sprite(), engine::SpriteCatalog::Get("wallets/kite"));
    ButtonOf(recommended)->Click();
    EXPECT_EQ(engine::Application::openedURLs().back(), "https://play.google.com/store/apps/details?id=dev.kite");

    // The player's trip to the store: the package appears while the app is in the background, and
    // the resume makes the screen look again. No link has been opened so far, so this return only
    // rebuilds the list.
    native->Install("dev.kite");
    fx.Resume();
    ASSERT_EQ(Names(lightning->lightningWalletOptionContainer.Get()), std::vector<std::string>{"Kite Wallet"});
    EXPECT_TRUE(lightning->chooseWalletWindow->activeSelf());

    // Has to be set before the confirm click, whose redeem call is answered with this link.
    backend->SetReply("redeemVantorPoints", Json{{"action", "cashoutCreated"}, {"verifyEmail", ""}, {"lnurl", kLink}});
    ButtonOf(lightning->OptionDisplays()[0].Get())->Click();
    ASSERT_TRUE(lightning->cashOutSummary->gameObject()->activeSelf());
    EXPECT_EQ(lightning->cashOutSummary->walletName->text(), "Kite Wallet");
    EXPECT_EQ(lightning->cashOutSummary->walletIcon->sprite(), engine::SpriteCatalog::Get("wallets/kite"));
    EXPECT_EQ(lightning->cashOutSummary->currencyAmount->text(), "0.0000150");
    // Drops the lookups made while the list was built, so what is recorded from here on comes from
    // the confirmation.
    native->ClearCalls();
    lightning->cashOutSummary->transform()->Find("Confirm Button")->gameObject()->GetComponent<engine::Button>()->Click();
    // The redeem call is answered asynchronously, so frames run until the wallet is launched.
    ASSERT_TRUE(RunUntil([&] { return !NativeCalls("StartActivity").empty(); }));
    auto redeem = backend->CallsTo("redeemVantorPoints");
    ASSERT_EQ(redeem.size(), 1u);
    EXPECT_EQ(redeem[0].Data.value("walletId", ""), "kite");
    EXPECT_EQ(redeem[0].Data.value("transferVia", ""), "LIGHTNING");
    // The intent's address is the wallet's scheme put directly before the link, "kite:" and then
    // the LNURL, and it names the package so that no other app can take it.
    EXPECT_EQ(NativeCalls("CreateViewIntent"), std::vector<std::string>{"CreateViewIntent kite:" + kLink + " dev.kite"});
    EXPECT_EQ(NativeCalls("StartActivity"), std::vector<std::string>{"StartActivity ViewIntent"});
    fx.Frames(2);

    // The baseline for both returns: the first must add one load, the second none.
    const size_t loads = backend->CallsTo("cashoutConfig").size();
    native->ClearCalls();
    fx.Resume();
    EXPECT_TRUE(Settle(view->pending));
    EXPECT_EQ(backend->CallsTo("cashoutConfig").size(), loads + 1) << "the first return refreshes the view";
    native->ClearCalls();
    fx.Resume();
    fx.Frames(2);
    EXPECT_EQ(backend->CallsTo("cashoutConfig").size(), loads + 1) << "a later one only rebuilds the list";
    // Ember and kite are whitelisted, which makes two lookups, one launch intent each.
    EXPECT_EQ(NativeCalls("GetLaunchIntentForPackage").size(), 2u) << "each whitelisted wallet is looked up again";
    ExpectNoLinkLogged();
}

// Calls the URL handler directly, without the screens. A wallet opens only if it is installed, the
// link decodes to an https address and the scheme is an app's own.
TEST_F(LightningCashOutTest, OnlyAValidLinkInTheWalletsSchemeOpensAWallet) {
    Open(Reply("NONE", WhiteList({})));
    auto wallet = [](std::string scheme, std::string bundle) {
        auto* made = engine::ScriptableObject::CreateInstance<Config::LightningWallet>();
        made->DisplayName = "Test Wallet";
        made->WalletID = "test";
        made->UrlScheme = std::move(scheme);
        made->BundleId = std::move(bundle);
        return Cashout::WalletRef(made);
    };
    // The one installed package; the "not installed" case differs from the valid one only by
    // naming "dev.other".
    native->Install("dev.test");
    std::string lower = kLink;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    struct Case {
        const char* what;
        Cashout::WalletRef wallet;
        std::string link;
        const char* failing; // a native call made to throw
        bool opens;
        const char* line;
    };
    const Case cases[] = {
        {"a valid link", wallet("kite:", "dev.test"), kLink, nullptr, true, "Test Wallet is installed = True"},
        {"in lower case", wallet("kite:", "dev.test"), lower, nullptr, true, "Test Wallet is installed = True"},
        {"not installed", wallet("kite:", "dev.other"), kLink, nullptr, false, "Wallet Test Wallet is not installed"},
        {"an http address", wallet("kite:", "dev.test"), Cashout::Lnurl::Encode("http://127.0.0.1/w"), nullptr, false, "was refused"},
        {"no LNURL", wallet("kite:", "dev.test"), "kite-other:x?LNURL1", nullptr, false, "was refused"},
        {"a scheme that is a web address", wallet("https://evil.example/?", "dev.test"), kLink, nullptr, false, "was refused"},
        {"no scheme", wallet("", "dev.test"), kLink, nullptr, false, "was refused"},
        {"a throwing launch", wallet("kite:", "dev.test"), kLink, "StartActivity", false,
         "LightningUrlHandler.InitializeIntent: java.lang.RuntimeException: StartActivity failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        native->ClearCalls();
        fx.ClearLines();
        // The failure stays on until it is switched off, so it is undone right after the call,
        // before the checks and the next case.
        if (c.failing) native->Fail(c.failing);
        Cashout::LightningUrlHandler::HandleUrl(c.wallet, c.link);
        if (c.failing) native->Fail(c.failing, false);
        // A throwing launch still counts one intent: it is built first and StartActivity fails
        // afterwards. A refused link or a wallet that is not installed never gets as far as
        // building one.
        EXPECT_EQ(NativeCalls("CreateViewIntent").size(), c.opens || c.failing ? 1u : 0u);
        bool found = false;
        for (const auto& line : fx.Messages()) found |= line.find(c.line) != std::string::npos;
        EXPECT_TRUE(found) << c.line;
        ExpectNoLinkLogged();
    }
    native->ClearCalls();
    // Goes past HandleUrl to check the last step by itself. An intent without a package could be
    // answered by any app with that scheme, and it carries the payout.
    Cashout::LightningUrlHandler::InitializeIntent("kite:" + kLink, "");
    EXPECT_TRUE(NativeCalls("CreateViewIntent").empty()) << "no intent goes out unrestricted";
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "LightningUrlHandler.InitializeIntent: refused, the wallet names no package"));
}

// A last cash-out still waiting for its wallet. The amounts agree with each other: 1500 sats of
// 100000000 to a bitcoin are 0.000015. Amounts and time are text here, the notified flag is not.
Json PendingRecord(const char* walletId) {
    return {{"cashoutId", "c-1"},       {"status", "PENDING_LIGHTNING"}, {"transferVia", "Lightning"},
            {"cryptoAmount", "1500"},   {"cryptoSymbol", "sats"},        {"cryptoName", "Satoshis"},
            {"amountBtc", "0.000015"},  {"vantorPoints", "1500"},        {"createdAt", std::to_string(kMarch5)},
            {"cashoutEmail", ""},       {"userInAppNotified", false},    {"lnurl", kLink},
            {"walletId", walletId}};
}

TEST_F(LightningCashOutTest, ThePendingPayoutReopensTheWalletFoundByIdWithTheStoredLink) {
    // Replaces the file from SetUp before Open boots. Both wallets carry the id "kite", and the
    // test expects the later one, whose package is the only one installed.
    fx.WriteResource("Lightning Wallets.json", R"({"$type": "VantorSDK.Scripts.Config.LightningWalletsConfig", "supportedWallets": [
        {"DisplayName": "Kite Wallet", "BundleId": "dev.kite", "UrlScheme": "kite:", "WalletID": "kite"},
        {"DisplayName": "Kite Twin", "BundleId": "dev.twin", "UrlScheme": "twin:", "WalletID": "kite"}]})");
    native->Install("dev.twin");
    Open(Reply("TOO_SOON", WhiteList({{"kite", false}}), PendingRecord("kite")));
    auto* display = lightning->pendingLightningDisplay.Get();
    EXPECT_EQ(display->displayNameText->text(), "Kite Twin");
    EXPECT_EQ(display->buttonText->text(), "CONFIRM");
    native->ClearCalls();
    ButtonOf(display)->Click();
    EXPECT_EQ(NativeCalls("CreateViewIntent"), std::vector<std::string>{"CreateViewIntent twin:" + kLink + " dev.twin"});

    fx.ClearLines();
    // The pending screen is taken down and built again from a record whose wallet id is not
    // configured. The view is driven by its code handler, so no second load is needed.
    lightning->Teardown();
    view->lastCashOutData = PendingRecord("gone");
    view->HandleCashoutUnavailableCodeResult("TOO_SOON");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "No wallet found with id gone"));
    ExpectNoLinkLogged();
}

// A bad whitelist entry makes Setup throw rather than skip the wallet, while missing data around a
// good whitelist leads to a warning and an empty text.
TEST_F(LightningCashOutTest, AMalformedWhitelistEntryFailsTheSetupAndMissingDataShowsNothing) {
    Open(Reply("NONE", WhiteList({})));
    struct Case {
        const char* what;
        Json entry;
        bool invalidCast;
    };
    // A wrong type, for the entry or for its flag, is an invalid cast; an entry without the flag
    // is a missing key.
    const Case cases[] = {{"no map", 5, true}, {"no flag", Json::object(), false}, {"a text flag", {{"recommended", "yes"}}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Json list = {{"kite", c.entry}};
        if (c.invalidCast)
            EXPECT_THROW(lightning->Setup(list, nullptr), rt::InvalidCastException);
        else
            EXPECT_THROW(lightning->Setup(list, nullptr), rt::KeyNotFoundException);
    }
    // Neither a missing reward configuration nor a missing last cash-out is dereferenced.
    native->Install("dev.kite");
    // The same Setup without a reward configuration. Kite is installed and whitelisted, so
    // SupportedWallets has an entry 0 to choose.
    lightning->Setup(WhiteList({{"kite", false}}), nullptr);
    lightning->SelectWallet(lightning->SupportedWallets()[0]);
    EXPECT_EQ(lightning->cashOutSummary->currencyAmount->text(), "");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "no reward configuration"));
    view->lastCashOut.reset();
    lightning->BuildPendingUI();
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "BuildPendingUI: no last cash out to show"));
    // Teardown also forgets the chosen wallet, so a link that arrives afterwards has nowhere to go
    // and is only reported.
    lightning->Teardown();
    EXPECT_FALSE(lightning->SelectedLightningWallet());
    lightning->HandleLNURL(kLink);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "no wallet is chosen"));
}

// Goes through question, call and outcome for each kind of answer. Both outcomes end with the
// player sent to the dashboard.
TEST_F(LightningCashOutTest, ACancellationRefundsOrSaysItFailed) {
    struct Case {
        const char* what;
        std::optional<Json> reply; // none: the call fails
        const char* title;
        const char* message;
    };
    // Only a map with the status SUCCESS confirms the cancellation. Another status, a bare text
    // and a failed call share one apology.
    const Case cases[] = {
        {"refunded", Json{{"status", "SUCCESS"}, {"refundedPoints", "1500"}}, "Cancellation Confirmed",
         "Your cash out request has been successfully cancelled, and your 1500 points have been refunded."},
        {"points of another type", Json{{"status", "SUCCESS"}, {"refundedPoints", 1500}}, "Cancellation Confirmed",
         "Your cash out request has been successfully cancelled, and your  points have been refunded."},
        {"failed", Json{{"status", "FAILED"}}, "Oops!", "Something went wrong while trying to cancel your cash out. Please try again later."},
        {"no map", Json("SUCCESS"), "Oops!", "Something went wrong while trying to cancel your cash out. Please try again later."},
        {"a failed call", std::nullopt, "Oops!", "Something went wrong while trying to cancel your cash out. Please try again later."},
    };
    Open(Reply("TOO_SOON", WhiteList({{"kite", false}}), PendingRecord("kite")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.reply)
            backend->SetReply(LightningCashOut::CancelFunc, *c.reply);
        else
            backend->SetFailure(LightningCashOut::CancelFunc, platform::backend::FunctionsErrorCode::Internal, "down");
        // Taken before the click, as the balance is fetched during the cancellation itself. The
        // check below looks at the difference, so loads from Open and earlier cases do not matter.
        const size_t fetches = backend->CallsTo(Data::UserDataManager::UserRewardConfigFunc).size();
        lightning->pendingLightningDisplay->transform()->Find("Cancel Button")->gameObject()->GetComponent<engine::Button>()->Click();
        auto ask = Alert();
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->Title, "Are you sure?");
        // Runs the handler as a press on the button would, then dismisses the question so that the
        // next alert can become the current one.
        ask->PositiveButton->Handler();
        ask->Dismiss();
        // The outcome's alert is raised by the cancellation task, so the task has to end before
        // Alert is asked again.
        ASSERT_TRUE(Settle(lightning->pending));
        auto told = Alert();
        ASSERT_TRUE(told);
        EXPECT_EQ(told->Title, c.title);
        EXPECT_EQ(told->Message, c.message);
        EXPECT_EQ(view->Loading->activeSelf(), std::string(c.title) == "Oops!") << "the indicator goes only on success";
        EXPECT_EQ(backend->CallsTo(Data::UserDataManager::UserRewardConfigFunc).size() - fetches, std::string(c.title) == "Oops!" ? 0u : 1u)
            << "the refunded balance is fetched";
        told->PositiveButton->Handler();
        told->Dismiss();
        EXPECT_EQ(platform::navigation::GameEventMessages::SentNames().back(), "dashboard");
        // A failure set for the function would outlive its case, so it is cleared before the next
        // round.
        backend->ClearFailure(LightningCashOut::CancelFunc);
        fx.Frame();
    }
    // Five cases, five calls: each confirmed question sends exactly one, and a failure is not
    // retried.
    EXPECT_EQ(backend->CallsTo(LightningCashOut::CancelFunc).size(), 5u);
}

} // namespace
