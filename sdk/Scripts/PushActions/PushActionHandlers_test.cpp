/*
 * Sends payloads through the processor's chain, built from assets the fixture writes, and watches
 * what the handlers do to the center, the game state, the alerts and the backend. Start boots a
 * dashboard or game scene ready to open pop-ups; Push returns a task that may still be running, so
 * a test can load or fail the page, close the center or let time pass before it settles. Refreshes
 * and PopUpChecks count the follow-ups of a push.
 */
#include "sdk/Scripts/PushActions/PushActionHandlers.h"

#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "platform/webview/ScriptedWebView.h"
#include "platform/webview/WebViewPlugin.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterManager.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterPopups.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/FirebaseScripts/RemoteConfig.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/Loading/LoadingHandler.h"
#include "sdk/Scripts/Notifications/NotificationEventProcessorConfig.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Notifications {
namespace {

using Config::NotificationEventData;
using Config::NotificationEventProcessorConfig;
using Dashboard::NotificationCenter::NotificationCenterManager;
using Dashboard::NotificationCenter::NotificationCenterPopups;
using engine::LogType;
using Payload = NotificationHandler::PayloadMap;

// The backend call by which the handler's reward refresh is recognised and counted.
constexpr const char* kRefresh = "vantorsdk-userRewardConfig";
constexpr const char* kTimedOut = "timed out waiting for notification center to load";
// Ends without a slash and the page path is joined to it directly, so the expected addresses read
// centerpush/42/.
constexpr const char* kCenter = "https://nc.test/center";

class PushActionTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // Boots ready on the scene named where ("dashboard" or "game"), the shipped chain and the first
    // loading pass over; signed in unless told otherwise.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::webview::WebViewPlugin::Install(plugin);
        backend->SetRemoteConfig({{"nc_uri", kCenter}, {"web_view_domain_whitelist", "https://nc.test"}});
    }
    void TearDown() override {
        platform::webview::WebViewPlugin::ResetForTesting();
        BackendTestFixture::TearDown();
    }

    // The order matters: the reward reply, the build kind and the assets have to stand before the
    // engine boots and uses them, and sign-in follows once the remote config has arrived. It then
    // passes the gates at which Open would wait, the first load and the leave to show pop-ups.
    void Start(const std::string& where, bool signedIn = true, bool debugBuild = false) {
        backend->SetReply(kRefresh, Data::testing::UrcReply(100));
        fx.options().isDebugBuild = debugBuild;
        fx.Create();
        WriteAssets();
        engine::SceneManager::RegisterScene(where, [](engine::Scene) {
            engine::GameObject::Create("Game Bridge")->AddComponent<Game::PlatformGameManager>();
        });
        auto* manager = BootReady();
        EXPECT_TRUE(RunUntil([] { return FirebaseScripts::RemoteConfig::Instance()->NotificationCenterUri() == kCenter; }));
        if (signedIn) SignIn(manager);
        engine::SceneManager::LoadScene(where);
        Loading::LoadingHandler::FinishFirstLoadForTesting();
        // The loading screen's first exit lets pop-ups show.
        NotificationCenterPopups::Instance();
        // Raised after Instance has been asked for the pop-ups object, which might otherwise not
        // be there to hear it.
        Loading::LoadingHandler::OnLoadingScreenTransitionOut->Raise(true);
        fx.Frames(3);
        // Booting and signing in may have fetched the rewards already; clearing makes Refreshes
        // start at 0.
        backend->ClearCalls();
        // The game follows the bridge's pause and resume, as the puzzle's levels would.
        *Game::PlatformGameManager::OnGamePause += [] {
            if (auto* game = Game::PlatformGameManager::Instance()) game->SetGameStatus(Game::PlatformGameState::Pause);
        };
        *Game::PlatformGameManager::OnGamePlaying += [] {
            if (auto* game = Game::PlatformGameManager::Instance()) game->SetGameStatus(Game::PlatformGameState::Playing);
        };
    }

    // The assets as shipped.
    void WriteAssets() {
        fx.WriteResource("Blocking Overlay.json", R"({"$type": "VantorSDK.Scripts.Config.BlockingOverlay",
            "loadingOverlay": "Overlays/Blocking Overlay", "blurOverlay": "Overlays/Blurred Blocking Overlay"})");
        fx.WriteResource("Notification Center Config.json",
                         R"({"$type": "VantorSDK.Scripts.Dashboard.NotificationCenter.NotificationCenterConfig",
                             "notificationCenterManagerTemplate": "Prefabs/Notification Center"})");
        // Pairs of asset file and type name, in the order the processor lists them.
        const char* handlers[][2] = {{"Empty Action Handler", "EmptyActionHandler"},
                                     {"Open Notification Center Handler", "OpenNotificationCenterHandler"},
                                     {"Open Notification Center From Push Handler", "OpenNotificationCenterFromPushHandler"},
                                     {"Test Action Handler", "TestActionHandler"}};
        std::string list;
        // Writes one asset per handler and collects their quoted paths, a comma ahead of each but
        // the first, into the processor's JSON array.
        for (const auto& [file, type] : handlers) {
            fx.WriteResource(std::string("Event Config/Push Actions/") + file + ".json",
                             std::string(R"({"$type": "VantorSDK.Scripts.Notifications.)") + type + "\"}");
            list += std::string(list.empty() ? "" : ", ") + "\"Event Config/Push Actions/" + file + "\"";
        }
        fx.WriteResource("Event Config/Notification Event Processor Config.json", "{\"handlers\": [" + list + "]}");
    }

    // Waits for the processor only, not for the handling: the returned task can still be running,
    // and the test decides when to settle it.
    rt::Task<bool> Push(Payload payload) {
        auto retrieval = NotificationEventProcessorConfig::RetrieveAsync();
        EXPECT_TRUE(Settle(retrieval));
        auto* processor = retrieval.GetResult();
        EXPECT_NE(processor, nullptr);
        return processor->Handle(NotificationEventData::Create(NotificationHandler::NotificationId::RemoteNotification,
                                                               "Push Notification", false, &payload),
                                 nullptr);
    }

    static NotificationCenterManager* Center() { return NotificationCenterManager::Instance(); }
    // The page the center asked for, once it asks; the page then loads (or fails).
    std::string NextLoad(bool fails = false) {
        // An empty string means that the center asked for no page within the frames RunUntil
        // allows.
        if (!RunUntil([&] { return !plugin->Views().empty() && !plugin->Last().LoadedUrls().empty(); })) return "";
        auto& view = plugin->Last();
        const std::string url = view.LoadedUrls().back();
        view.PageStarted(url);
        if (fails)
            view.PageHttpError("500");
        else
            view.PageLoaded(url);
        return url;
    }
    static Game::PlatformGameState GameState() { return Game::PlatformGameManager::CurrentGameStatus(); }
    std::shared_ptr<platform::webview::ScriptedWebViewPlugin> plugin = std::make_shared<platform::webview::ScriptedWebViewPlugin>();
    size_t Refreshes() const { return backend->CallsTo(kRefresh).size(); }
    // Counted by the console line the check writes, so unlike Refreshes it is not set back by
    // ClearCalls.
    size_t PopUpChecks() const {
        size_t n = 0;
        for (const auto& line : fx.Messages()) n += line.find("NotificationCenterPopups.cs: CheckForMessages()") != std::string::npos;
        return n;
    }
};

// --- which handler takes it -----------------------------------------------------------------------

struct RouteCase {
    const char* name;
    Payload payload;
    // Sets the build kind: TestActionHandler answers true in a debug build and false elsewhere.
    bool debugBuild;
    // What the chain's task returns; false also means the processor logs the notification as
    // unhandled.
    bool handled;
    bool alert;
};

class RouteTest : public PushActionTest, public ::testing::WithParamInterface<RouteCase> {};

// The first row carries just mid, so a missing action is matched by the empty handler; the second
// shows that the action is compared with case.
INSTANTIATE_TEST_SUITE_P(
    Actions, RouteTest,
    ::testing::Values(RouteCase{"NoActionIsTheEmptyHandlers", {{"mid", "3"}}, false, true, false},
                      RouteCase{"ACapitalOIsNobodys", {{"action", "OpenNotificationCenter"}}, false, false, false},
                      RouteCase{"TheTestActionInProductionIsUnhandled", {{"action", "testAction"}, {"x", "1"}}, false, false, false},
                      RouteCase{"TheTestActionElsewhereShowsTheRawPayload",
                                {{"action", "testAction"}, {"google.sent_time", "5"}, {"x", "1"}}, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(RouteTest, EachActionGoesToItsOwnHandlerOnly) {
    const RouteCase& c = GetParam();
    Start("dashboard", true, c.debugBuild);
    auto handled = Push(c.payload);
    ASSERT_TRUE(Settle(handled));
    EXPECT_EQ(handled.GetResult(), c.handled);
    EXPECT_EQ(fx.HasLine(LogType::Error,
                         "NotificationEventProcessorConfig: did not handle Notification: RemoteNotification; Push Notification"),
              !c.handled);
    // None of these actions opens the center, so neither the center nor the refresh that Open ends
    // with may appear.
    EXPECT_EQ(Center(), nullptr);
    EXPECT_EQ(Refreshes(), 0u);
    // Looks without making a manager, since Instance is asked only when one exists.
    auto* alerts = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance() : nullptr;
    const auto alert = alerts ? alerts->CurrentAlert() : nullptr;
    EXPECT_EQ(alert != nullptr, c.alert);
    if (alert) {
        EXPECT_EQ(alert->Title, "Received");
        // The google.sent_time pair is left out, the action itself is not.
        EXPECT_EQ(alert->Message, "testAction Payload:\naction=testAction\nx=1\n");
        ASSERT_TRUE(alert->PositiveButton.has_value());
        EXPECT_EQ(alert->PositiveButton->Title, "Okay");
    }
}

// --- the message center ---------------------------------------------------------------------------

TEST_F(PushActionTest, OnTheDashboardThePushPageOpensFullSizeAndItsCloseRunsThePopUpCheck) {
    Start("dashboard");
    // ncPushDeepLink belongs to the derived handler, which differs from its base in the action
    // name alone.
    auto handled = Push({{"action", "ncPushDeepLink"}, {"mid", "42"}, {"foo", "bar"}});
    const std::string page = NextLoad();
    // The mid forms the path, and the whole payload closes the query in key order: action, foo,
    // mid.
    EXPECT_TRUE(page.starts_with(std::string(kCenter) + "push/42/?appId=")) << page;
    EXPECT_TRUE(page.ends_with("&action=ncPushDeepLink&foo=bar&mid=42")) << page;
    ASSERT_TRUE(RunUntil([] { return Center() && Center()->IsNotificationCenterVisible(); }));
    auto* center = Center();
    EXPECT_EQ(center->notificationCenterWindow->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(center->notificationCenterHeader->activeSelf());
    EXPECT_FALSE(center->popupCloseButtton->activeSelf());
    EXPECT_TRUE(*NotificationCenterPopups::PushNotificationPopupAvailable);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "OpenNotificationCenterHandler.cs: popup message found with id 42"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "OpenNotificationCenterHandler.cs: notification center loaded, opening"));

    fx.Frames(10);
    EXPECT_FALSE(handled.IsCompleted()); // held until the player closes it
    // The server has a pop-up waiting: the check after the close finds it.
    auto reply = Data::testing::UrcReply(100);
    reply["notificationCenter"] = {{"popupMessages", {{"p", {{"mid", 7}, {"type", "promo"}}}}}};
    backend->SetReply(kRefresh, reply);
    // Fetched before the close, so the waiting message is known when the pop-up check looks; this
    // refresh is then cleared from the count, leaving the handler's own as the 1 below.
    auto refreshed = Data::UserDataManager::Instance()->UpdateUserRewardConfig(true);
    ASSERT_TRUE(Settle(refreshed));
    backend->ClearCalls();
    EXPECT_EQ(PopUpChecks(), 0u);
    auto closing = center->Close();
    ASSERT_TRUE(Settle(handled));
    EXPECT_TRUE(handled.GetResult());
    EXPECT_FALSE(center->IsNotificationCenterVisible());
    EXPECT_EQ(Refreshes(), 1u);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "NotificationCenterPopups.cs: WaitForPopupClose()"));
    EXPECT_EQ(PopUpChecks(), 1u);
    EXPECT_FALSE(fx.HasLine(LogType::Error, kTimedOut));
}

TEST_F(PushActionTest, InTheGameTheCenterOpensSmallWhilePausedAndItsCloseResumes) {
    Start("game");
    // The handler resumes only from Pause, and the test must see Pause come from the push, so the
    // game starts as Playing.
    Game::PlatformGameManager::Instance()->SetGameStatus(Game::PlatformGameState::Playing);
    auto handled = Push({{"action", "openNotificationCenter"}, {"mid", "42"}});
    EXPECT_TRUE(NextLoad().starts_with(std::string(kCenter) + "push/42/?appId="));
    ASSERT_TRUE(RunUntil([] { return Center() && Center()->IsNotificationCenterVisible(); }));
    auto* center = Center();
    // The 0.8 and the hidden header follow from the in-game arguments Open passes; the pop-up's
    // own close button shows instead of the header.
    EXPECT_EQ(center->notificationCenterWindow->localScale(), engine::Vector3(0.8f, 0.8f, 0.8f));
    EXPECT_FALSE(center->notificationCenterHeader->activeSelf());
    EXPECT_TRUE(center->popupCloseButtton->activeSelf());
    EXPECT_EQ(GameState(), Game::PlatformGameState::Pause);
    auto closing = center->Close();
    ASSERT_TRUE(Settle(handled));
    EXPECT_TRUE(handled.GetResult());
    EXPECT_EQ(GameState(), Game::PlatformGameState::Playing);
    // The close restored the full frame.
    EXPECT_EQ(center->notificationCenterWindow->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_EQ(Refreshes(), 1u);
}

TEST_F(PushActionTest, ASignedOutPlayerGetsNoCenterButTheEventCountsAsHandled) {
    Start("dashboard", false);
    auto handled = Push({{"action", "openNotificationCenter"}, {"mid", "42"}});
    ASSERT_TRUE(Settle(handled));
    EXPECT_TRUE(handled.GetResult());
    EXPECT_TRUE(fx.HasLine(LogType::Log, "user is not signed in; nc not available"));
    EXPECT_EQ(Center(), nullptr);
    // Open skips the center but still reaches the refresh after its try block.
    EXPECT_EQ(Refreshes(), 1u);
    // The flag is set while reading mid, a step that comes after the sign-in test.
    EXPECT_FALSE(*NotificationCenterPopups::PushNotificationPopupAvailable);
}

// A center that never shows is closed, its load stopped, and nothing waits for it.
struct NeverShownCase {
    const char* name;
    // True answers the page with an HTTP error; false leaves it loading until the timeout.
    bool fails;
    const char* line;
};

class NeverShownTest : public PushActionTest, public ::testing::WithParamInterface<NeverShownCase> {};

// A failed load ends as a close, not as a timeout: the center closes on the error, the mark is
// set, and Open takes its first branch. The slow one has no close and falls to the last branch.
INSTANTIATE_TEST_SUITE_P(
    Centers, NeverShownTest,
    ::testing::Values(NeverShownCase{"Slow", false, "OpenNotificationCenterHandler.cs: notification center failed to load, aborting open"},
                      NeverShownCase{"Failed", true,
                                     "OpenNotificationCenterHandler.cs: notification center was closed while busy, aborting open"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(NeverShownTest, IsClosedAndTheGameGoesOn) {
    const NeverShownCase& c = GetParam();
    Start("game");
    Game::PlatformGameManager::Instance()->SetGameStatus(Game::PlatformGameState::Playing);
    auto first = Push({{"action", "ncPushDeepLink"}, {"mid", "1"}});
    // An event for the empty handler, queued behind the first: it completes only when the first
    // has let go of the chain.
    auto second = Push({{"action", ""}});
    if (c.fails) {
        EXPECT_FALSE(NextLoad(true).empty());
    } else {
        // The page is asked for and never loads.
        ASSERT_TRUE(RunUntil([&] { return !plugin->Views().empty() && !plugin->Last().LoadedUrls().empty(); }));
        // Just short of the 15 second limit: after 14.5 seconds the game is still paused and both
        // events are open. The 2 seconds allowed next reach 16.5, past the limit.
        fx.Frames(engine::testing::FramesFor(14.5));
        EXPECT_FALSE(first.IsCompleted());
        EXPECT_EQ(GameState(), Game::PlatformGameState::Pause);
        EXPECT_FALSE(second.IsCompleted()); // one event at a time
    }
    ASSERT_TRUE(RunUntil([&] { return second.IsCompleted(); }, engine::testing::FramesFor(2)));
    EXPECT_TRUE(first.GetResult());
    EXPECT_TRUE(second.GetResult());
    EXPECT_TRUE(fx.HasLine(LogType::Log, c.line));
    EXPECT_EQ(fx.HasLine(LogType::Error, kTimedOut), !c.fails);
    EXPECT_FALSE(Center()->IsNotificationCenterVisible());
    EXPECT_EQ(GameState(), Game::PlatformGameState::Playing);
    // One refresh for two events, because the empty handler does none.
    EXPECT_EQ(Refreshes(), 1u);
    // The stopped page arriving later shows nothing.
    plugin->Last().PageLoaded(plugin->Last().LoadedUrls().back());
    fx.Frames(2);
    EXPECT_FALSE(Center()->IsNotificationCenterVisible());
}

} // namespace
} // namespace VantorSDK::Scripts::Notifications
