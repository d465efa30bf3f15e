/*
 * Loads a dashboard scene over a loading scene on a scripted backend and checks its layout,
 * countdowns, buttons, alerts and notifications, and how it lets the loading screen go. Open
 * prepares the sign-in and terms, registers the scenes, loads both and returns once the dashboard
 * reports itself subscribed, which marks the end of its first set-up. Tests then press buttons,
 * raise events or hand over a configuration and run frames, with counters for completed set-ups
 * and loading-scene builds showing what happened. Replies are written as JSON and turned into
 * configurations by the models' own From functions. Anything that must influence the first set-up
 * has to be in place before the dashboard loads.
 */
#include "sdk/Scripts/Dashboard/DashboardManager.h"
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "SharedSDK/Scripts/Build/EnvironmentHelper.h"
#include "platform/backend/FirebaseAnalytics.h"
#include "platform/backend/FirebaseException.h"
#include "platform/backend/FunctionsException.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/notifications/LocalNotifications.h"
#include "engine/Application.h"
#include "sdk/Scripts/Account/AccountSettings.h"
#include "sdk/Scripts/Account/AuthHandler.h"
#include "sdk/Scripts/Account/CredentialHandler.h"
#include "sdk/Scripts/Dashboard/UserAvatarHandler.h"
#include "sdk/Scripts/Data/Model/UserRewardConfig.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Effects/ButtonShine.h"
#include "sdk/Scripts/UI/TermsBackendTestFixture.h"
#include "sdk/Scripts/FirebaseScripts/CallableFunctionResult.h"
#include "sdk/Scripts/Dashboard/UpgradeCheck.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/UI/UIController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

// The dashboard's scene here carries the account settings and hears the sign-in view's and the
// credential handler's events, so the dashboard's tests sit in the account's folder, above both.
using namespace VantorSDK::Scripts;
using Dashboard::DashboardManager;
using Data::Model::UserCashoutConfig;
using Data::Model::UserRewardConfig;
using Json = nlohmann::ordered_json;

namespace {

using namespace std::chrono_literals;

// Goes through the model's own reply parsing instead of filling in fields, so a configuration made
// here has the form a backend answer would give it.
std::shared_ptr<const UserRewardConfig> Config(Json reply) {
    FirebaseScripts::CallableFunctionResult result(reply);
    return UserRewardConfig::From(&result);
}

// The defaults describe an ordinary signed-in player: a party power of 4 out of 5 appears as "4/5"
// on the dashboard, and a multiplier of 1 leaves the multiplier widget hidden.
Json Urc(int points, double multiplier = 1.0) {
    auto reply = Data::testing::UrcReply(points);
    reply["multiplier"] = multiplier;
    reply["partyPower"] = 4;
    reply["maxPartyPower"] = 5;
    return reply;
}

// Availability follows from the code: "NONE", meaning no obstacle, makes it true and any other
// code false, so the two fields can't contradict each other in a test.
Json Cashout(const char* code, std::optional<Json> lastCashout = std::nullopt) {
    Json reply = {{"isCashoutAvailable", std::string(code) == "NONE"},
                  {"nextCashoutAvailableAt", 0},
                  {"unavailableCashoutCode", code},
                  {"minRequiredPoints", 1000},
                  {"exchangeRate", 0.0001},
                  {"bitcoinExchangeRate", 0.000000002},
                  {"currencies", Json::object()},
                  {"platforms", Json::object()},
                  {"lastCashoutEmails", Json::object()},
                  {"pendingReviewMessage", "Your cash out is being reviewed."}};
    // Left out altogether when not given, which is a different reply from one with an empty
    // object; both forms are among the cases tested.
    if (lastCashout) reply["lastCashout"] = *lastCashout;
    return reply;
}

UserCashoutConfig CashoutConfig(Json reply) {
    FirebaseScripts::CallableFunctionResult result(reply);
    return UserCashoutConfig::From(&result);
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The dashboard scene with every reference the set-up and the countdowns touch, and a loading scene
// under it that stays until the dashboard (or the test) unloads it.
class DashboardTest : public FirebaseScripts::backendtest::TermsBackendTestFixture {
protected:
    // Parts that must start hidden are created inactive, so a test that sees them active knows the
    // dashboard turned them on.
    engine::GameObject* Object(const char* name, bool active = true) {
        auto* object = engine::GameObject::Create(name);
        object->SetActive(active);
        return object;
    }
    engine::TextLabel* Text(const char* name) { return engine::GameObject::CreateUI(name)->AddComponent<engine::TextLabel>(); }

    // Registers builders that run each time a scene is loaded. Counting the builds of "loading"
    // lets a test see that a press on Play caused exactly one scene change.
    void RegisterScenes() {
        engine::SceneManager::RegisterScene("loading", [this](engine::Scene) {
            ++loadingBuilds;
            engine::GameObject::Create("Loading Screen");
        });
        engine::SceneManager::RegisterScene("dashboard", [this](engine::Scene) {
            engine::GameObject::Create("UI Controller")->AddComponent<UI::UIController>();
            auto* d = engine::GameObject::Create("Dashboard")->AddComponent<DashboardManager>();
            d->LoyaltyPoints = Object("Loyalty Points");
            d->LoyaltyPointsTotal = Text("Points Total");
            d->SignedInButtonContainer = Object("Signed In Buttons");
            d->SignedOutButtonContainer = Object("Signed Out Buttons");
            d->SignedInCashoutButtonPlaceholder = Object("Cash Out Placeholder");
            d->settingsButtonAvatar = Object("Avatar")->AddComponent<Account::Profile::UserAvatarHandler>();
            d->CashOutAuthButton = Object("Cash Out Auth Button");
            d->CashOutButtons = {Object("Cash Out Button")};
            auto* unavailable = engine::GameObject::CreateUI("Cash Out Unavailable");
            unavailable->AddComponent<engine::Image>();
            unavailable->AddComponent<Effects::ButtonShine>();
            d->CashOutUnavailableButtons = {unavailable};
            d->CashOutNotEnoughPoints = {Object("Not Enough Points")};
            d->CashOutProcessing = {Object("Processing")};
            d->CashOutComplete = {Object("Complete")};
            // Starts hidden because a cash-out press looks at this mark first and, while it is
            // active, answers with the review alert.
            d->CashOutPendingReview = {Object("Pending Review", false)};
            d->CashOutTimers = {Object("Cash Out Timer")};
            d->CashOutResetTime = {Text("Cash Out Reset Time")};
            // The names of the two sprites matter: the cash-out test tells the backgrounds apart
            // by them.
            d->CashOutGreenBG = engine::Sprite::Create("green", {1, 1});
            d->CashOutGrayBG = engine::Sprite::Create("gray", {1, 1});
            d->StaminaBar = Object("Stamina Bar");
            d->StaminaTotal = Text("Stamina Total");
            d->Multiplier = Object("Multiplier");
            d->MultiplierAmount = Text("Multiplier Amount");
            d->MultiplierTimer = Text("Multiplier Timer");
            d->PlayResetTimer = Object("Play Reset Timer", false);
            d->TimerText = Text("Play Timer Text");
            d->PlayButtonAd = Object("Play Button Ad");
            d->PlayButtonFree = Object("Play Button Free");
            d->VersionText = Text("Version");
            // A staging label 100 × 40 whose text may shrink from 30 down to 8.
            d->StagingLabel = Object("Staging Label", false);
            // The text sits on a child of the inactive label object, so finding it in a production
            // build takes a search that includes inactive objects.
            auto* staging = engine::GameObject::CreateUI("Staging Label Text", d->StagingLabel->transform());
            auto* label = staging->AddComponent<engine::TextLabel>();
            label->rectTransform()->SetSizeDelta({100, 40});
            label->SetFontSize(30);
            label->fontSizeMin = 8;
            label->fontSizeMax = 30;
            // Play loads the scene named here. As it is "loading" again, a started game shows up
            // as one more loading build.
            auto* loader = engine::GameObject::Create("Loading Loader")->AddComponent<platform::navigation::SceneLoader>();
            loader->sceneName = "loading";
            d->Loader = loader;
            d->accountSettings = Object("Account Settings")->AddComponent<Account::AccountSettings>();
        });
    }

    // Boots signed in (or not) with the terms agreed (or not), opens "loading" and the dashboard over it
    // and runs until the first set-up is over.
    DashboardManager* Open(bool signedIn = true, bool agreed = true, const std::function<void()>& beforeDashboard = {}) {
        // The callback runs after the boot but before the sign-in and the scene loads, which makes
        // it the place for a fixed clock, stored preferences or a test hook that the dashboard
        // reads as it starts.
        auto* manager = BootReady();
        if (beforeDashboard) beforeDashboard();
        if (signedIn) SignIn(manager);
        if (agreed) AgreeToTerms();
        RegisterScenes();
        engine::SceneManager::LoadScene("loading", engine::LoadSceneMode::Additive);
        fx.Frame();
        // Subscribed before the dashboard is loaded, so its first set-up is counted and
        // "configured" is 1 when this function returns.
        DashboardManager::OnUIConfigured += rt::Delegate<>([this] { ++configured; }, "test");
        engine::SceneManager::LoadScene("dashboard", engine::LoadSceneMode::Additive);
        // An EXPECT, since a GoogleTest ASSERT can't be used in a function that returns a value.
        // If the wait fails, the result may be null.
        EXPECT_TRUE(RunUntil([&] { return DashboardManager::Instance() && DashboardManager::Instance()->IsSubscribed(); }));
        return DashboardManager::Instance();
    }

    void SetUp() override {
        BackendTestFixture::SetUp();
        // Defaults that a test can replace before it calls Open. The 120 points lie below the
        // minimum of 1000 in the cash-out reply, in keeping with its code.
        backend->SetReply("vantorsdk-userRewardConfig", Urc(120));
        backend->SetReply("cashoutConfig", Cashout("BELOW_MINIMUM_POINTS"));
    }

    // Counts set-ups by their log line, so a test can show that an update caused none at all, not
    // merely that none has finished yet.
    int SetupsLogged() const {
        int n = 0;
        for (const auto& line : fx.Lines())
            if (line.message.find("DashboardManager: SetupUI() config") != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<Popups::Alert> CurrentAlert() {
        return Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance()->CurrentAlert() : nullptr;
    }

    int EventCount(const std::string& name) {
        int n = 0;
        for (const auto& record : platform::backend::FirebaseAnalytics::Records())
            if (record.Name == name) ++n;
        return n;
    }

    // Raised by the "loading" builder; it is already 1 after Open, so tests compare it with a
    // value taken beforehand.
    int loadingBuilds = 0;
    // Completed set-ups, counted by OnUIConfigured.
    int configured = 0;
};

} // namespace

TEST_F(DashboardTest, TheSignedInLayoutShowsTheFiguresReleasesTheLoadingScreenAndSchedulesBothNotifications) {
    // The date is fixed in the callback so that the dashboard already sees it when it works out
    // the notification times.
    auto* d = Open(true, true, [] { engine::WallClock::SetUtcNow(std::chrono::sys_days(std::chrono::year{2026} / 12 / 27)); });
    EXPECT_EQ(d->LoyaltyPointsTotal->text(), "120");
    EXPECT_EQ(d->StaminaTotal->text(), "4/5");
    EXPECT_FALSE(d->Multiplier->activeSelf()); // a multiplier of 1 shows nothing
    EXPECT_TRUE(d->LoyaltyPoints->activeSelf());
    EXPECT_TRUE(d->SignedInButtonContainer->activeSelf());
    EXPECT_FALSE(d->SignedOutButtonContainer->activeSelf());
    EXPECT_FALSE(d->CashOutAuthButton->activeSelf());
    EXPECT_TRUE(d->StaminaBar->activeSelf());
    EXPECT_EQ(d->PlayButton.Get(), d->PlayButtonAd.Get());
    EXPECT_FALSE(d->CashOutButtons[0]->activeSelf());
    // With too few points the cash-out button gives way to its unavailable twin, and the mark next
    // to it tells the reason.
    EXPECT_TRUE(d->CashOutUnavailableButtons[0]->activeSelf());
    EXPECT_TRUE(d->CashOutNotEnoughPoints[0]->activeSelf());
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(Count(platform::navigation::GameEventMessages::SentNames(), "OnHideLoad"), 1);
    EXPECT_NE(d->gameObject()->GetComponent<General::UpgradeCheck>(), nullptr);
    auto pending = platform::notifications::LocalNotifications::Pending();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].id, 1);
    // Measured now and not at the dashboard's start, so the frames run in between have used up a
    // little of the 72 hours; the lower bound of 71 leaves room for that.
    const auto ahead = pending[0].fireTimeLocal - engine::WallClock::LocalNow();
    EXPECT_TRUE(ahead > 71h && ahead <= 72h); // three days from the dashboard's start
    EXPECT_EQ(pending[1].id, 2);
    // The clock is set through static calls and not through the fixture, so the test hands it back
    // itself.
    engine::WallClock::UseSystemClock();
}

// The staging label shows only in a staging build: this production build never; told it is one, the
// label shows the build's label text shrunk to fit ("PRODUCTION", ten glyphs of half a size in 100: 20),
// takes no pointer hits, and is pure blue on an emulator.
struct StagingCase {
    const char* name;
    bool staging, emulated;
};

class DashboardStagingLabelTest : public DashboardTest, public ::testing::WithParamInterface<StagingCase> {};

TEST_P(DashboardStagingLabelTest, ShowsOnlyInAStagingBuildShrunkToFitAndBlueOnAnEmulator) {
    const StagingCase& c = GetParam();
    // Set before Open, since the label's colour is chosen while the dashboard sets itself up.
    ads->SetPhysicalDevice(!c.emulated);
    auto* dashboard = Open(true, true, [&] {
        // The hook is assigned only for staging cases; the production case keeps the build's own
        // answer.
        if (c.staging) DashboardManager::IsStagingBuildForTesting = [] { return true; };
    });
    ASSERT_NE(dashboard, nullptr);
    auto* label = dashboard->StagingLabel->GetComponentInChildren<engine::TextLabel>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(dashboard->StagingLabel->activeSelf(), c.staging);
    if (c.staging) {
        EXPECT_EQ(label->text(), SharedSDK::Scripts::Build::EnvironmentHelper::StagingLabelText());
        EXPECT_FALSE(label->raycastTarget);
        EXPECT_EQ(label->fontSize(), 20);
        const engine::Color blue{0, 0, 1, 1};
        // Compares two truth values, so the test also fails if a staging build on a physical
        // device comes out blue.
        EXPECT_EQ(label->color() == blue, c.emulated);
    } else {
        // Text and size are still those of the scene builder, which shows that a production build
        // leaves the label untouched rather than filling it in and hiding it.
        EXPECT_EQ(label->text(), "");
        EXPECT_EQ(label->fontSize(), 30);
    }
}

// The name of each case becomes part of the test's name, where GoogleTest accepts no spaces; hence
// "StagingOnAnEmulator".
INSTANTIATE_TEST_SUITE_P(Builds, DashboardStagingLabelTest,
                         ::testing::Values(StagingCase{"Production", false, false}, StagingCase{"Staging", true, false},
                                           StagingCase{"StagingOnAnEmulator", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DashboardTest, TheSignedOutLayoutHidesTheSignedInPartsAndRemindsOfADiscordCodeOnce) {
    // The code has to be stored before the dashboard starts, because the reminder belongs to the
    // first signed-out layout.
    auto* d = Open(false, true, [] { engine::PlayerPrefs::SetString("discord_verification", "ABC123"); });
    EXPECT_FALSE(d->Multiplier->activeSelf());
    EXPECT_FALSE(d->LoyaltyPoints->activeSelf());
    EXPECT_FALSE(d->SignedInButtonContainer->activeSelf());
    EXPECT_FALSE(d->StaminaBar->activeSelf());
    EXPECT_FALSE(d->CashOutButtons[0]->activeSelf());
    EXPECT_FALSE(d->CashOutUnavailableButtons[0]->activeSelf());
    EXPECT_TRUE(d->CashOutAuthButton->activeSelf());
    EXPECT_TRUE(d->SignedOutButtonContainer->activeSelf());
    EXPECT_EQ(d->PlayButton.Get(), d->PlayButtonAd.Get());
    ASSERT_NE(CurrentAlert(), nullptr);
    EXPECT_EQ(CurrentAlert()->Title, "Attention");
    EXPECT_EQ(CurrentAlert()->Message, "Please sign in to verify your Discord account.");
    CurrentAlert()->Dismiss();
    // Lays the same signed-out state out again with the code still stored; the reminder must not
    // come back.
    d->RefreshUI();
    fx.Frames(3);
    EXPECT_EQ(CurrentAlert(), nullptr);
    // Signed out, there is no cash-out state to show, so the request isn't made.
    EXPECT_TRUE(backend->CallsTo("cashoutConfig").empty());
}

TEST_F(DashboardTest, UpdatesThatShowTheSameRefreshOnlyTheAvatar) {
    struct Case {
        const char* name;
        std::optional<Json> updated, held;
        bool same;
    };
    // Points must be equal and multipliers nearly so: 1.0000001 against 1.0 counts as the same,
    // 2.0 against 1.0 does not. A missing configuration equals another missing one but differs
    // from one with 0 points.
    const Case cases[] = {
        {"equal points, multiplier within the tolerance", Urc(10, 1.0000001), Urc(10, 1.0), true},
        {"equal points, multiplier 2 against 1", Urc(10, 2.0), Urc(10, 1.0), false},
        {"both absent", std::nullopt, std::nullopt, true},
        {"absent against 0 points", std::nullopt, Urc(0), false},
        {"other points", Urc(11), Urc(10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DashboardManager::ShowsTheSame(c.updated ? Config(*c.updated) : nullptr, c.held ? Config(*c.held) : nullptr),
                  c.same);
    }

    auto* d = Open();
    fx.Frames(30); // the advert mediator's start-up fetches the reward configuration once too
    // Baselines taken after the start-up fetches have settled, so the differences below come from
    // the raised updates alone.
    const int setups = SetupsLogged();
    const int avatar = d->settingsButtonAvatar->Initializations();
    // The dashboard holds 120 points at a multiplier of 1.0. This update differs by 0.0000001,
    // within the tolerance, so the avatar is initialised again and the layout is left alone.
    Data::UserDataManager::UserRewardConfigUpdated->Raise(Config(Urc(120, 1.0000001)));
    fx.Frames(3);
    EXPECT_EQ(SetupsLogged(), setups);
    EXPECT_EQ(d->settingsButtonAvatar->Initializations(), avatar + 1);
    // Same points, but the doubled multiplier is a visible change and brings a full set-up;
    // "configured" goes from 1 to 2.
    Data::UserDataManager::UserRewardConfigUpdated->Raise(Config(Urc(120, 2.0)));
    EXPECT_TRUE(RunUntil([&] { return configured == 2; }));
    EXPECT_EQ(SetupsLogged(), setups + 1);
    EXPECT_EQ(d->MultiplierAmount->text(), "2x");
}

TEST_F(DashboardTest, PlayGoesThroughTheTermsGateOnceForManyPresses) {
    auto* d = Open();
    const int loadsBefore = loadingBuilds;
    // The dashboard's loading screen stays over it until the press: make the scene change visible.
    engine::SceneManager::UnloadSceneAsync("loading");
    fx.Frames(2);
    // Three presses with no frame between them: each is reported to analytics, but together they
    // load the game's scene once.
    for (int i = 0; i < 3; ++i) d->OnPlayButtonPressed();
    fx.Frames(5);
    EXPECT_EQ(EventCount("clicked_play"), 3);
    EXPECT_EQ(loadingBuilds, loadsBefore + 1);
    // The fallback of -1 sets a stored 0 apart from a value that was never written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("PlaySession", -1), 0);
}

TEST_F(DashboardTest, PlayWithoutAgreedTermsShowsTheTermsAndALaterAgreementStartsTheGame) {
    // Signed in, but with the terms still open, so the press below is stopped at the terms gate.
    auto* d = Open(true, false);
    engine::SceneManager::UnloadSceneAsync("loading");
    fx.Frames(2);
    const int loadsBefore = loadingBuilds;
    d->OnPlayButtonPressed();
    fx.Frames(2);
    ASSERT_NE(CurrentAlert(), nullptr);
    CurrentAlert()->Dismiss(); // the player leaves the alert: the dashboard keeps waiting
    fx.Frames(2);
    // Leaving the alert neither starts the game nor forgets the press: the agreement below is
    // enough to go on, without another press.
    EXPECT_EQ(loadingBuilds, loadsBefore);
    EXPECT_FALSE(d->HasClickedPlay);
    AgreeToTerms();
    fx.Frames(3);
    EXPECT_TRUE(d->HasClickedPlay);
    EXPECT_EQ(loadingBuilds, loadsBefore + 1);
}

TEST_F(DashboardTest, TheLoadingScreenIsReleasedOnceOrThreeTimesEightSecondsApartBeforeItIsUnloaded) {
    // Gone within the wait: one release.
    auto* d = Open();
    auto hides = [] { return Count(platform::navigation::GameEventMessages::SentNames(), "OnHideLoad"); };
    // Unloaded by the test, as if the loading screen had reacted to its first release.
    engine::SceneManager::UnloadSceneAsync("loading");
    fx.Frames(2);
    // 90 frames of 0.1 s are 9 s, just past the 8 s after which a screen that is still there would
    // be released a second time.
    fx.Frames(90, 0.1);
    EXPECT_EQ(hides(), 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "DashboardManager: Loading screen has successfully unloaded!"));
    d->ShowLoadingScreen(false); // a second release does nothing
    fx.Frames(2);
    EXPECT_EQ(hides(), 1);
}

TEST_F(DashboardTest, ALoadingScreenThatStaysIsReleasedThreeTimesThenUnloaded) {
    Open();
    auto hides = [] { return Count(platform::navigation::GameEventMessages::SentNames(), "OnHideLoad"); };
    // Half a second either side of each 8 s mark (a frame is 0.1 s).
    struct Step {
        int frames;
        int hides;
        bool loadingLoaded;
    };
    // Each step adds to the time: 7.5 s, 8.5 s, 15.5 s, 16.5 s, 23.5 s and 24.5 s. The second and
    // third releases come at 8 s and 16 s; at 24 s there is no fourth release and the scene is
    // unloaded instead.
    const Step steps[] = {{75, 1, true}, {10, 2, true}, {70, 2, true}, {10, 3, true}, {70, 3, true}, {10, 3, false}};
    for (const auto& step : steps) {
        fx.Frames(step.frames, 0.1);
        EXPECT_EQ(hides(), step.hides);
        EXPECT_EQ(engine::SceneManager::GetSceneByName("loading").isLoaded(), step.loadingLoaded);
    }
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "DashboardManager: Loading screen force unload"));
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("loading").isLoaded());
}

TEST_F(DashboardTest, AFailedFetchWaitsOutOfflineSignsOutAnExpiredSignInAndOtherwiseOffersRetryOrLogOut) {
    // No dashboard is opened here: the failure handler is static and is given a pending result,
    // which it has to complete one way or another.
    auto* manager = BootReady();
    SignIn(manager);
    using Completion = rt::TaskCompletionSource<Data::UserDataManager::UserRewardConfigPtr>;
    // Being offline arrives as a functions error whose message says so, whereas the two failures
    // below are told apart by their code.
    auto offline = std::make_exception_ptr(
        platform::backend::FunctionsException(platform::backend::FunctionsErrorCode::Internal,
                                              "The Internet connection appears to be offline."));
    auto expired = std::make_exception_ptr(platform::backend::FirebaseException(18, "expired"));
    auto other = std::make_exception_ptr(platform::backend::FirebaseException(17, "other"));

    // Offline: the wait lasts while the watchdog says offline; once connected, a forced fetch completes
    // the pending result.
    Completion first;
    // Must be false before the handler runs, or the wait would be over at once.
    Helper::CheckNetworkHandler::Instance()->IsConnected = false;
    DashboardManager::HandleUserRewardConfigInitFailure(first, offline);
    // Thirty frames without an end: neither the result nor the "online again" line may appear
    // while the connection is reported as down.
    fx.Frames(30);
    EXPECT_FALSE(first.Task().IsCompleted());
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "user appears to be online again, proceeding"));
    Helper::CheckNetworkHandler::Instance()->IsConnected = true;
    EXPECT_TRUE(Settle(first.Task()));
    ASSERT_TRUE(first.Task().GetResult());
    // The 120 points come from the scripted reply, so the result was fetched after the connection
    // returned.
    EXPECT_EQ(first.Task().GetResult()->VantorPoints, 120);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "URC init failure: user is offline. Waiting"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "user appears to be online again, proceeding"));

    // Any other failure: "Retry" fetches again, "Log out" signs out with no configuration.
    Completion retried;
    DashboardManager::HandleUserRewardConfigInitFailure(retried, other);
    fx.Frames(2);
    auto alert = CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "Oops!");
    EXPECT_EQ(alert->Message, "Something went wrong loading your account details! If this keeps happening, you might need to log out.");
    // The pending result is completed by the two buttons, so the alert may not be closed around
    // them; that would leave whoever awaits the result waiting.
    EXPECT_FALSE(alert->Cancelable);
    ASSERT_TRUE(alert->PositiveButton && alert->NegativeButton);
    EXPECT_EQ(alert->PositiveButton->Title, "Retry");
    EXPECT_EQ(alert->NegativeButton->Title, "Log out");
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "user reward config init failure: error code 17 not handled"));
    // Handler and Dismiss are called separately, taking the place of a tap on the button.
    alert->PositiveButton->Handler();
    alert->Dismiss();
    EXPECT_TRUE(Settle(retried.Task()));
    EXPECT_TRUE(retried.Task().GetResult());

    Completion loggedOut;
    DashboardManager::HandleUserRewardConfigInitFailure(loggedOut, other);
    fx.Frames(2);
    alert = CurrentAlert();
    ASSERT_NE(alert, nullptr);
    alert->NegativeButton->Handler();
    alert->Dismiss();
    EXPECT_TRUE(Settle(loggedOut.Task()));
    // A null configuration is the answer for a signed-out player, so the waiting set-up can go on
    // instead of failing.
    EXPECT_EQ(loggedOut.Task().GetResult(), nullptr);
    EXPECT_TRUE(RunUntil([] { return !Data::UserDataManager::Instance()->IsSignedIn(); }));

    // An expired sign-in: signed out, and the alert's button completes with no configuration.
    SignIn(manager, "second@example.com");
    Completion signedOut;
    DashboardManager::HandleUserRewardConfigInitFailure(signedOut, expired);
    // The sign-out happens by itself, before any button is pressed; the result, checked below,
    // stays pending until the player confirms the alert.
    EXPECT_TRUE(RunUntil([] { return !Data::UserDataManager::Instance()->IsSignedIn(); }));
    fx.Frames(2);
    alert = CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(signedOut.Task().IsCompleted());
    alert->PositiveButton->Handler();
    EXPECT_TRUE(Settle(signedOut.Task()));
    EXPECT_EQ(signedOut.Task().GetResult(), nullptr);
}

TEST_F(DashboardTest, AFailingCashOutRequestEndsOnlyTheCashOutStep) {
    // Set before Open, so the failure strikes during the first set-up.
    backend->SetFailure("cashoutConfig", platform::backend::FunctionsErrorCode::Internal, "boom");
    auto* d = Open();
    EXPECT_TRUE(d->IsSubscribed());
    // The set-up still ran to its end: the event was raised and the loading screen released, so a
    // failed cash-out request can't leave the player behind that screen.
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(Count(platform::navigation::GameEventMessages::SentNames(), "OnHideLoad"), 1);
    EXPECT_TRUE(d->SignedInButtonContainer->activeSelf());
    EXPECT_EQ(d->LoyaltyPointsTotal->text(), "120");
    // Without a cash-out configuration neither the button nor its unavailable twin is shown, as
    // nothing is known about availability.
    EXPECT_FALSE(d->CashOutButtons[0]->activeSelf());
    EXPECT_FALSE(d->CashOutUnavailableButtons[0]->activeSelf());
    EXPECT_FALSE(d->userCashoutConfig.has_value());
}

TEST_F(DashboardTest, EachUnavailabilityCodeSetsTheButtonsAndMarks) {
    auto* d = Open();
    // The flags give the expected state of each part after the call. An empty sprite name means
    // that no background was set, and an absent shine value means that it isn't checked.
    struct Case {
        const char* name;
        Json reply;
        bool buttons, unavailable, notEnough, processing, complete, timers;
        const char* sprite; // "" unchanged
        std::optional<bool> shine;
    };
    const Json pendingLightning = {{"status", "PENDING_LIGHTNING"}, {"userInAppNotified", false}};
    const Json doneNotified = {{"status", "COMPLETE"}, {"userInAppNotified", true}};
    const Json doneNotNotified = {{"status", "COMPLETE"}, {"userInAppNotified", false}};
    // For "TOO_SOON" the last cash-out decides. A pending one shows the processing mark. A
    // complete one shows the green, shining completion mark until the user has been notified, then
    // the gray timer. With no record, or an empty one, the timer shows as well.
    const Case cases[] = {
        {"below minimum", Cashout("BELOW_MINIMUM_POINTS"), false, true, true, false, false, false, "", std::nullopt},
        {"pending lightning", Cashout("TOO_SOON", pendingLightning), false, true, false, true, false, false, "gray", false},
        {"done, notified", Cashout("TOO_SOON", doneNotified), false, true, false, false, false, true, "gray", false},
        {"done, not notified", Cashout("TOO_SOON", doneNotNotified), false, true, false, false, true, false, "green", true},
        {"too soon without a record", Cashout("TOO_SOON"), false, true, false, false, false, true, "gray", false},
        {"too soon with an empty record", Cashout("TOO_SOON", Json::object()), false, true, false, false, false, true, "gray", false},
        {"no platform", Cashout("NO_PLATFORM"), false, false, false, false, false, false, "", std::nullopt},
        {"unknown", Cashout("SOMETHING_ELSE"), false, false, false, false, false, false, "", std::nullopt},
        // "NONE" after the unknown code: the marks stay as they were (all off).
        {"none", Cashout("NONE"), true, false, false, false, false, false, "", std::nullopt},
    };
    auto* image = d->CashOutUnavailableButtons[0]->GetComponent<engine::Image>();
    auto* shine = d->CashOutUnavailableButtons[0]->GetComponent<Effects::ButtonShine>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so a sprite found afterwards was set by this very call and not by
        // an earlier one.
        image->SetSprite(nullptr);
        d->ToggleCashOutAvailablity(CashoutConfig(c.reply));
        EXPECT_EQ(d->canCashOut, c.buttons);
        EXPECT_EQ(d->CashOutButtons[0]->activeSelf(), c.buttons);
        EXPECT_EQ(d->CashOutUnavailableButtons[0]->activeSelf(), c.unavailable);
        EXPECT_EQ(d->CashOutNotEnoughPoints[0]->activeSelf(), c.notEnough);
        EXPECT_EQ(d->CashOutProcessing[0]->activeSelf(), c.processing);
        EXPECT_EQ(d->CashOutComplete[0]->activeSelf(), c.complete);
        EXPECT_EQ(d->CashOutTimers[0]->activeSelf(), c.timers);
        EXPECT_EQ(image->sprite() ? image->sprite()->name() : std::string(), c.sprite);
        if (c.shine) {
            EXPECT_EQ(shine->canPlay, *c.shine);
        }
    }
    // In the loop every mark was already off when "NONE" came, which can't tell "left alone" from
    // "switched off". Turning one on first shows that "NONE" leaves the marks as they are.
    d->CashOutNotEnoughPoints[0]->SetActive(true);
    d->ToggleCashOutAvailablity(CashoutConfig(Cashout("NONE")));
    EXPECT_TRUE(d->CashOutNotEnoughPoints[0]->activeSelf());
}

TEST_F(DashboardTest, CountdownTextsShowTheLargestPartsAndSecondsOnlyUnderAMinute) {
    auto* d = Open();
    engine::WallClock::SetUtcNow(std::chrono::sys_days(std::chrono::year{2026} / 12 / 27));
    struct Case {
        std::chrono::seconds remaining;
        const char* text;
    };
    // Parts that are zero are left out and smaller ones dropped: 51 hours and 5 seconds give "2d
    // 3h ", a day and 10 seconds just "1d ". Each larger part keeps its trailing space, while the
    // seconds have none.
    const Case cases[] = {
        {24h + 10s, "1d "},       {1h + 59s, "1h "},        {48h + 3h + 5s, "2d 3h "},
        {5min + 30s, "5min "},    {42s, "42s"},             {0s, "0s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        d->UpdateTimer(d->CashOutResetTime, engine::WallClock::LocalNow() + c.remaining);
        EXPECT_EQ(d->CashOutResetTime[0]->text(), c.text);
    }
    engine::WallClock::UseSystemClock();
}

TEST_F(DashboardTest, ThePlayButtonLocksUntilTheNextPeriodOnceThePeriodMaximumIsEarned) {
    auto* d = Open();
    engine::WallClock::SetUtcNow(std::chrono::sys_days(std::chrono::year{2026} / 12 / 27));
    // Reset times are given in milliseconds since the epoch, so the cases are built as offsets
    // from the fixed clock in that unit.
    const auto nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           engine::WallClock::UtcNow().time_since_epoch()).count();
    struct Case {
        const char* name;
        bool earned;
        std::int64_t last, next;
        bool locked;
    };
    // The lock needs the maximum earned, two different reset times and a next reset that lies
    // ahead; each of the last three cases breaks one of these. The first sets the reset 3630 s
    // ahead, and the 30 s beyond the hour keep the text at "1h " even if a moment passes before it
    // is written.
    const Case cases[] = {
        {"earned, reset ahead", true, nowMs - 1000, nowMs + 3630 * 1000, true},
        {"not earned", false, nowMs - 1000, nowMs + 3600 * 1000, false},
        {"equal reset times", true, nowMs + 3600 * 1000, nowMs + 3600 * 1000, false},
        {"reset passed", true, nowMs - 7200 * 1000, nowMs - 3600 * 1000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = Urc(120);
        reply["hasEarnedMaxLoyaltyPoints"] = c.earned;
        reply["lastRewardPeriodResetAt"] = c.last;
        reply["nextRewardPeriodResetAt"] = c.next;
        d->userRewardConfig = Config(reply);
        d->SetPlayButtonToWatchAd(true); // a set-up selects the variant again
        // The lock is applied by the dashboard's update, not by the assignment, so a frame has to
        // run before the check.
        fx.Frame();
        EXPECT_EQ(d->PlayButtonAd->activeSelf(), !c.locked);
        EXPECT_EQ(d->PlayResetTimer->activeSelf(), c.locked);
        if (c.locked) {
            EXPECT_EQ(d->TimerText->text(), "1h ");
        }
    }
    // A play button hidden by the lock stays hidden when asked to show while hidden by the layout.
    d->PlayButtonAd->SetActive(false);
    d->TogglePlayButtonOn(true);
    EXPECT_FALSE(d->PlayButtonAd->activeSelf());
    engine::WallClock::UseSystemClock();
}

TEST_F(DashboardTest, AMultiplierOfZeroHidesTheWidgetOnTheNextFrame) {
    backend->SetReply("vantorsdk-userRewardConfig", Urc(120, 0.0));
    auto* d = Open();
    // Switched on by hand, so that it is the update on the next frame which has to hide it,
    // whatever the set-up did before.
    d->Multiplier->SetActive(true);
    fx.Frame();
    EXPECT_FALSE(d->Multiplier->activeSelf());
}

TEST_F(DashboardTest, ACashOutPressAnswersAPendingReviewFirstAndAMissingEmailWithTheAccountSettings) {
    auto* d = Open();
    d->CashOutPendingReview[0]->SetActive(true);
    d->OnCashoutButtonPressed();
    fx.Frames(2);
    ASSERT_NE(CurrentAlert(), nullptr);
    EXPECT_EQ(CurrentAlert()->Title, "Pending Review");
    // The text is the pendingReviewMessage of the cash-out reply, so the backend decides the
    // wording.
    EXPECT_EQ(CurrentAlert()->Message, "Your cash out is being reviewed.");
    CurrentAlert()->Dismiss();
    fx.Frames(2);
    // The press is reported even though it led to no more than an alert.
    EXPECT_EQ(EventCount("clicked_cashout"), 1);

    d->CashOutPendingReview[0]->SetActive(false);
    d->OnCashoutButtonPressed();
    fx.Frames(2);
    EXPECT_EQ(CurrentAlert(), nullptr);
    // The reply still says that there are too few points, yet the press opens the cash-out view:
    // this path doesn't stop for the minimum.
    EXPECT_EQ(UI::UIController::Instance()->GetCurrentView(), UI::UIController::View::CashOut);

    // Signed in without an e-mail address: the alert leads to the account settings.
    auto* manager = FirebaseScripts::FirebaseManager::Instance();
    // No account was created for this id, so the user behind the token has no e-mail address.
    auto token = backend->Users().CreateCustomToken("no-email-user");
    auto signIn = manager->GetAuth()->SignInWithCustomTokenAsync(token);
    ASSERT_TRUE(Settle(signIn));
    fx.Frames(5);
    // Changing the user can bring up an alert of its own; it is cleared away so that the one
    // examined below comes from the press.
    if (auto recovery = CurrentAlert()) recovery->Dismiss();
    fx.Frames(5);
    d->OnCashoutButtonPressed();
    fx.Frames(2);
    auto alert = CurrentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->Title, "No Vantor Email");
    EXPECT_EQ(alert->Message, "Please connect an email to your Vantor account in order to cash out.");
    alert->PositiveButton->Handler();
    EXPECT_EQ(UI::UIController::Instance()->GetCurrentView(), UI::UIController::View::Account);
}

TEST_F(DashboardTest, SigningInAndOutLaysTheDashboardOutAgainAndACompletedSignInIsAnnounced) {
    auto* d = Open(false);
    EXPECT_TRUE(d->SignedOutButtonContainer->activeSelf());
    int signedIn = 0;
    DashboardManager::OnUserSignedIn += rt::Delegate<>([&signedIn] { ++signedIn; }, "test");
    // Raised by hand with no real sign-in behind them. Both sources must lead to OnUserSignedIn,
    // one for each event, hence the count of 2.
    Account::CredentialHandler::OnAuthComplete->Raise("uid-1");
    Account::AuthHandler::OnAuthComplete->Raise("uid-1");
    EXPECT_EQ(signedIn, 2);

    SignIn(FirebaseScripts::FirebaseManager::Instance());
    // Waits for the second completed set-up as well as for the buttons, since the texts and the
    // cash-out request checked below belong to the same pass.
    EXPECT_TRUE(RunUntil([&] { return d->SignedInButtonContainer->activeSelf() && configured == 2; }));
    EXPECT_FALSE(d->SignedOutButtonContainer->activeSelf());
    EXPECT_EQ(d->LoyaltyPointsTotal->text(), "120");
    // Exactly one request in the whole test: the signed-out layout before it made none.
    EXPECT_EQ(backend->CallsTo("cashoutConfig").size(), 1u);
    EXPECT_EQ(platform::notifications::LocalNotifications::Pending().size(), 2u); // the party-power one joined

    Data::UserDataManager::Instance()->SignoutUser();
    EXPECT_TRUE(RunUntil([&] { return d->SignedOutButtonContainer->activeSelf() && configured == 3; }));
    EXPECT_FALSE(d->SignedInButtonContainer->activeSelf());
    // The configuration is dropped with the sign-out, so a later layout can't show the previous
    // user's figures.
    EXPECT_EQ(d->userRewardConfig, nullptr);
}

TEST_F(DashboardTest, InsideTheWalletAppThePlayButtonAndItsTimerAreDestroyedAfterTheSetUp) {
    auto* d = Open(true, true, [this] {
        auto overrideFile = fx.DataPath() / "deployment-wallet.json";
        // The list of wallet applications is given this build's own identifier, which makes the
        // dashboard take itself to be running inside the wallet app.
        std::ofstream(overrideFile) << R"({"signingKey": ")" << kSigningKey << R"(", "walletAppIds": [")"
                                    << engine::Application::identifier() << R"("]})";
        platform::deployment::DeploymentSettings::Sources sources;
        sources.overrideFile = overrideFile;
        // Applied in the callback, before the dashboard loads, because the set-up is what reads
        // the deployment settings.
        platform::deployment::DeploymentSettings::Configure(sources);
    });
    // Destroyed objects are gone after the next frame; the references checked below then test
    // false.
    fx.Frame();
    EXPECT_FALSE(d->PlayButton);
    EXPECT_FALSE(d->PlayResetTimer);
    // Removing the button comes after the normal set-up and doesn't start another.
    EXPECT_EQ(configured, 1);
}
