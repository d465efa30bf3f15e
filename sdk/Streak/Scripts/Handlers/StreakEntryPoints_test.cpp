// The streak window's entry points over a signed-in player, on the shipped templates and the fixed frame
// step: the dashboard's redirect, and the message-center and push handlers through Common.
#include "sdk/Streak/Scripts/UI/StreakViewsTestSupport.h"
#include "sdk/Streak/Scripts/Handlers/OpenStreakWindowFromNcHandler.h"
#include "sdk/Streak/Scripts/Handlers/OpenStreakWindowFromPushHandler.h"

#include "engine/SceneManager.h"
#include "engine/rendering/Camera.h"
#include "platform/addressables/Addressables.h"
#include "platform/browser/InAppBrowser.h"
#include "platform/browser/ScriptedBrowser.h"
#include "platform/webview/ScriptedWebView.h"
#include "platform/webview/WebViewPlugin.h"
#include "sdk/Scripts/Dashboard/NotificationCenter/NotificationCenterTemplate.h"
#include "sdk/Scripts/Data/RewardReplyTestSupport.h"
#include "sdk/Scripts/Data/UserDataManager.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Streak/Scripts/Loader/DashboardPanelLoader.h"
#include "sdk/Streak/Scripts/Loader/StreakAddressables.h"
#include "sdk/Streak/Scripts/Loader/StreakWindowLoader.h"
#include "sdk/Streak/Scripts/UI/RedirectToStreakWindow.h"
#include "sdk/Streak/Scripts/UI/StreakPointPanelDisplay.h"
#include "sdk/Streak/Scripts/UI/Window/StreakWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace VantorSDK::Streak::Scripts::Handlers {
namespace {

using engine::testing::FramesFor;
using platform::addressables::Addressables;
using VantorSDK::Scripts::Dashboard::NotificationCenter::NotificationCenterManager;
using VantorSDK::Scripts::Data::UserDataManager;
using VantorSDK::Streak::Scripts::Loader::DashboardPanelLoader;
using VantorSDK::Streak::Scripts::Loader::StreakWindowLoader;
using VantorSDK::Streak::Scripts::UI::RedirectToStreakWindow;
using VantorSDK::Streak::Scripts::UI::StreakWindow;

using Json = nlohmann::ordered_json;

constexpr const char* kTheme = VantorSDK::Streak::Scripts::Testing::kWindowTheme;

// One tier, no quests, and streak points ready to collect (their collection time is long past), or none.
Json Reply(int streakPoints) {
    // Starts from the shared reward reply and replaces its streak part, so the tests vary only the
    // points: 40 means collectable, 0 means nothing to collect.
    Json reply = VantorSDK::Scripts::Data::testing::UrcReply(100);
    Json level{{"level", 0}, {"requiredTokens", 0}, {"rewardPercentage", 0}, {"tokenConsumptionRate", 1}};
    reply["streakConfig"] = Json{{"streakLevels", Json::array({level})},
                                 {"streakPointsRedeemableAt", "2024-01-02T03:04:05Z"},
                                 {"streakPoints", streakPoints},
                                 {"streakTokens", 0}};
    // Quests that reset in an hour: a window is not rebuilt meanwhile.
    reply["questConfig"]["resetTimerMs"] = 3'600'000;
    return reply;
}

// The message center over the first scene; "dashboard" places the streak loaders as the dashboard does
// (the window's loader and the streak-point panel's, with its redirect); "splash" and "loading" are empty.
class StreakEntryPointsTest : public VantorSDK::Scripts::FirebaseScripts::backendtest::BackendTestFixture {
public:
    // The scripted web view and browser, the templates, the resources and the backend's reply are
    // all in place before the engine boots and the player signs in, so nothing started by either
    // meets a missing piece.
    void SetUp() override {
        BackendTestFixture::SetUp();
        platform::webview::WebViewPlugin::Install(webViews);
        platform::browser::InAppBrowser::Install(browser);
        Addressables::ResetForTesting();
        for (const auto& key : Loader::StreakAddressableKeys()) Addressables::RegisterTemplate(key.key, key.templateName);
        fx.WriteResource("Streak/Streak Theme.json", kTheme);
        fx.WriteResource("Blocking Overlay.json", R"({"$type": "VantorSDK.Scripts.Config.BlockingOverlay",
            "loadingOverlay": "Overlays/Blocking Overlay", "blurOverlay": "Overlays/Blurred Blocking Overlay"})");
        backend->SetReply("vantorsdk-userRewardConfig", Reply(40));
        BootReady();
        SignIn(VantorSDK::Scripts::FirebaseScripts::FirebaseManager::Instance());
        // The configuration is fetched before any dashboard is loaded, so the panel finds it there
        // from the start.
        auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true);
        ASSERT_TRUE(Settle(fetch));
        // Kept so that a test can raise this configuration again after a later fetch has replaced
        // the current one.
        collectable = UserDataManager::Instance()->UserRewardConfig;
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>()->gameObject()->SetTag("MainCamera");
        center = VantorSDK::Scripts::Dashboard::NotificationCenter::BuildNotificationCenter(nullptr);
        fx.Frame();
        engine::SceneManager::RegisterScene("splash", [](engine::Scene) {});
        engine::SceneManager::RegisterScene("loading", [](engine::Scene) {});
        // The builder runs at each load and reads windowKey then, so a test can change the key up
        // to the moment it loads the dashboard. Each load also overwrites the two loader pointers
        // with those of the new scene.
        engine::SceneManager::RegisterScene("dashboard", [this](engine::Scene) {
            auto* object = engine::GameObject::Create("Streak Loaders");
            // Inactive until both loaders have their fields, as they would otherwise wake half set
            // up.
            object->SetActive(false);
            dashboardLoader = PlaceWindowLoader(object, windowKey);
            auto* panel = object->AddComponent<DashboardPanelLoader>();
            panel->dashboardRightBar = engine::GameObject::CreateUI("Right Bar")->transform();
            panel->windowLoader = dashboardLoader;
            panel->streakDashboardDisplay =
                std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<UI::StreakPointPanelDisplay>>(
                    "streak-dashboard-panel");
            panel->spawnOnSignedIn = true;
            panelLoader = panel;
            object->SetActive(true);
        });
    }
    void TearDown() override {
        // The base goes down first, while the scripted plugins and the templates are still
        // registered for anything that uses them on the way out.
        BackendTestFixture::TearDown();
        Addressables::ResetForTesting();
        platform::browser::InAppBrowser::ResetForTesting();
        platform::webview::WebViewPlugin::ResetForTesting();
    }

    static StreakWindowLoader* PlaceWindowLoader(engine::GameObject* object, const std::string& key) {
        auto* loader = object->AddComponent<StreakWindowLoader>();
        loader->streakWindow = std::make_shared<VantorSDK::Scripts::AssetLoading::ComponentReference<StreakWindow>>(key);
        return loader;
    }
    // Additive, so the first scene stays loaded with its camera and message center, and scenes can
    // overlap as the tests need.
    static void Load(const char* scene) { engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive); }
    void Unload(const char* scene) {
        engine::SceneManager::UnloadSceneAsync(scene);
        // The unload is asynchronous; this frame lets it take effect before the test goes on.
        fx.Frame();
    }
    // Inactive windows count too, so zero means that no window exists, not just that none is
    // visible.
    static int Windows() { return static_cast<int>(engine::Object::FindObjectsOfType<StreakWindow>(true).size()); }
    static engine::GameObject* Overlay() {
        // Inactive objects are searched as well, since the overlay may exist while hidden. The
        // name has to begin with this text, so one beginning "Blurred Blocking Overlay" does not
        // match.
        for (auto* object : engine::Object::FindObjectsOfType<engine::GameObject>(true))
            if (object->name().starts_with("Blocking Overlay")) return object;
        return nullptr;
    }
    int Logged(const std::string& text) const {
        int count = 0;
        // Matches by substring and counts a line once. A short text therefore also counts longer
        // lines that contain it, which the "clear to show" checks below rely on.
        for (const auto& line : fx.Lines()) count += line.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    void Frames(int n) { fx.Frames(n); }
    void ShowMessageCenter(bool visible) { center->notificationCenterOverlayAnimator->gameObject()->SetActive(visible); }
    // The redirect sits on the spawned panel, so this is null until the panel loader has finished
    // and after the dashboard is gone.
    RedirectToStreakWindow* Redirect() const {
        auto* panel = panelLoader ? panelLoader->Panel() : nullptr;
        return panel ? panel->GetComponent<RedirectToStreakWindow>() : nullptr;
    }
    // The handler's answer, once it has given one.
    bool Answer(const rt::Task<bool>& handled) {
        // Allows up to ten seconds of frames. The check on settling fails the test by itself, so
        // an expected false cannot be mistaken for a task that hung.
        EXPECT_TRUE(Settle(handled, FramesFor(10)));
        return handled.IsCompletedSuccessfully() && handled.GetResult();
    }
    // Goes through Handle, as the processor's chain would, so the matching of the action name is
    // tested along with the handler.
    rt::Task<bool> Push() {
        push = engine::ScriptableObject::CreateInstance<OpenStreakWindowFromPushHandler>();
        VantorSDK::Scripts::Notifications::NotificationHandler::PayloadMap payload{{"action", "openStreakWindow"}};
        return push->Handle(VantorSDK::Scripts::Config::NotificationEventData::Create(
                                VantorSDK::Scripts::Notifications::NotificationHandler::NotificationId::RemoteNotification,
                                "Push Notification", false, &payload),
                            nullptr);
    }
    // The raw text is passed both as it is and parsed. The arguments carry this fixture's message
    // center, which is the one the handler closes.
    rt::Task<bool> PageMessage(const std::string& raw) {
        nc = engine::ScriptableObject::CreateInstance<OpenStreakWindowFromNcHandler>();
        return nc->Handle(raw, nlohmann::ordered_json::parse(raw),
                          std::make_shared<NotificationCenterManager::NotificationCenterArgs>(center));
    }

    std::shared_ptr<platform::webview::ScriptedWebViewPlugin> webViews = std::make_shared<platform::webview::ScriptedWebViewPlugin>();
    std::shared_ptr<platform::browser::ScriptedBrowser> browser = std::make_shared<platform::browser::ScriptedBrowser>();
    NotificationCenterManager* center = nullptr;
    // A registered key by default; a test that needs a window that never loads sets another before
    // loading the dashboard.
    std::string windowKey = "streak-window";
    StreakWindowLoader* dashboardLoader = nullptr;
    DashboardPanelLoader* panelLoader = nullptr;
    OpenStreakWindowFromPushHandler* push = nullptr;
    OpenStreakWindowFromNcHandler* nc = nullptr;
    std::shared_ptr<const VantorSDK::Scripts::Data::Model::UserRewardConfig> collectable;
};

TEST_F(StreakEntryPointsTest, CollectableStreakPointsOpenTheWindowOncePerRun) {
    Load("dashboard");
    ASSERT_TRUE(RunUntil([&] { return dashboardLoader->Spawned(); }, FramesFor(1)));
    // The window appears before the redirect has finished, so its task is awaited separately
    // before the log and the overlay are checked.
    ASSERT_TRUE(RunUntil([&] { return Redirect()->PendingRedirect().IsCompleted(); }, FramesFor(1)));
    EXPECT_EQ(Logged("Redirecting player to streak window"), 1);
    EXPECT_EQ(Logged("timed out waiting"), 0);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_TRUE(RedirectToStreakWindow::_redirectedThisSession);

    // Leaving the dashboard and coming back, with the points still there: no second redirect.
    Unload("dashboard");
    EXPECT_EQ(Windows(), 0);
    Load("dashboard");
    ASSERT_TRUE(RunUntil([&] { return panelLoader->Spawned(); }, FramesFor(1)));
    // The same configuration is raised by hand, which would start a redirect if the session flag
    // did not stop it. The second of frames after it gives a wrong one time to show.
    UserDataManager::UserRewardConfigUpdated->Raise(UserDataManager::Instance()->UserRewardConfig);
    fx.Frames(FramesFor(1));
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(Logged("Redirecting player to streak window"), 1);
}

TEST_F(StreakEntryPointsTest, NothingToCollectOrNoStreakDataMeansNoRedirect) {
    // Replaces the setup's reply of 40 points and fetches again, so the dashboard starts with
    // nothing to collect.
    backend->SetReply("vantorsdk-userRewardConfig", Reply(0));
    auto fetch = UserDataManager::Instance()->GetUserRewardConfig(true);
    ASSERT_TRUE(Settle(fetch));
    Load("dashboard");
    ASSERT_TRUE(RunUntil([&] { return panelLoader->Spawned(); }, FramesFor(1)));
    fx.Frames(FramesFor(1));
    EXPECT_EQ(Windows(), 0);
    // The flag is still clear, so a check that finds no points does not use up the session's one
    // redirect.
    EXPECT_FALSE(RedirectToStreakWindow::_redirectedThisSession);

    // Ready points on a panel that takes no press: a line, and a later configuration may still redirect.
    panelLoader->AllowPanelToBeTapped(false);
    UserDataManager::UserRewardConfigUpdated->Raise(collectable);
    EXPECT_EQ(Logged("RedirectToStreakWindow: player has claimable streak points, but panel button is not interactable"), 1);
    // A copy, because the original is shared and is raised again below. Only the copy loses its
    // streak part.
    auto noStreak = std::make_shared<VantorSDK::Scripts::Data::Model::UserRewardConfig>(*collectable);
    noStreak->StreakConfig = nullptr;
    UserDataManager::UserRewardConfigUpdated->Raise(noStreak);
    EXPECT_EQ(Logged("RedirectToStreakWindow: streak config is null"), 1);
    EXPECT_FALSE(RedirectToStreakWindow::_redirectedThisSession);
    panelLoader->AllowPanelToBeTapped(true);
    // The same points now open the window, which proves that neither refusal above marked the
    // session as redirected.
    UserDataManager::UserRewardConfigUpdated->Raise(collectable);
    EXPECT_TRUE(RunUntil([&] { return dashboardLoader->Spawned(); }, FramesFor(1)));
}

void OpenHelpPage() {
    platform::browser::InAppBrowser::OpenURL("https://example.com/help", {.pageTitle = "Help", .hidesHistoryButtons = true,
                                                                          .hidesTopBar = false, .backButtonText = ""});
}

// What covers the dashboard when the redirect starts, how it goes away, and whether the overlay shows
// meanwhile (it stays out of the way of the message center and the browser).
struct Cover {
    const char* name;
    std::function<void(StreakEntryPointsTest&)> cover;
    std::function<void(StreakEntryPointsTest&)> uncover;
    bool overlayShown;
};

// Runs the test below once for each Cover, on the same fixture.
class StreakRedirectCoverTest : public StreakEntryPointsTest, public ::testing::WithParamInterface<Cover> {};

TEST_P(StreakRedirectCoverTest, TheRedirectWaitsUntilNothingCoversTheDashboardForAWholePass) {
    // The cover is up before the dashboard loads, so the redirect meets it on its first look.
    GetParam().cover(*this);
    Load("dashboard");
    ASSERT_TRUE(RunUntil([&] { return Logged("waiting until clear to show streak window") == 1; }, FramesFor(1)));
    // Two seconds of frames with the cover in place; a wait with a short limit would open the
    // window here.
    fx.Frames(FramesFor(2));
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(Logged("clear to show streak window"), 1); // the line above only
    ASSERT_NE(Overlay(), nullptr);
    // The overlay exists in each case. Only whether it is active differs, so it is found first and
    // its state compared afterwards.
    EXPECT_EQ(Overlay()->activeSelf(), GetParam().overlayShown);

    GetParam().uncover(*this);
    ASSERT_TRUE(RunUntil([&] { return dashboardLoader->Spawned(); }, FramesFor(1)));
    // The count is now 2: the waiting line, which contains this text, and the line logged when the
    // way is clear.
    EXPECT_EQ(Logged("clear to show streak window"), 2);
    ASSERT_TRUE(RunUntil([&] { return Redirect()->PendingRedirect().IsCompleted(); }, FramesFor(1)));
    // The overlay must be gone, not merely hidden, since Overlay also finds inactive objects.
    EXPECT_EQ(Overlay(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, StreakRedirectCoverTest,
    ::testing::Values(
        Cover{"MessageCenter", [](StreakEntryPointsTest& t) { t.ShowMessageCenter(true); },
              [](StreakEntryPointsTest& t) { t.ShowMessageCenter(false); }, false},
        Cover{"InAppBrowser", [](StreakEntryPointsTest&) { OpenHelpPage(); }, [](StreakEntryPointsTest& t) { t.browser->Close(); },
              false},
        Cover{"LoadingClouds", [](StreakEntryPointsTest&) { StreakEntryPointsTest::Load("loading"); },
              [](StreakEntryPointsTest& t) { t.Unload("loading"); }, true},
        // The message center goes as the browser opens: the pass that saw the center is not a clear one.
        Cover{"MessageCenterThenBrowser", [](StreakEntryPointsTest& t) { t.ShowMessageCenter(true); },
              [](StreakEntryPointsTest& t) {
                  // Both changes come with no frame between them, so the dashboard is never
                  // uncovered. A check that remembered the center as gone without looking at the
                  // browser again would open the window within the second that follows.
                  t.ShowMessageCenter(false);
                  OpenHelpPage();
                  t.Frames(FramesFor(1));
                  EXPECT_EQ(StreakEntryPointsTest::Windows(), 0);
                  t.browser->Close();
              },
              false}),
    [](const ::testing::TestParamInfo<Cover>& info) { return std::string(info.param.name); });

TEST_F(StreakEntryPointsTest, AWindowThatNeverShowsEndsTheRedirectAfterItsTimeOut) {
    // No template is registered under this key, so the loader can never produce a window.
    windowKey = "missing-streak-window";
    Load("dashboard");
    // Two matching lines mean that the wait for a clear dashboard is over, and the time-out is
    // measured from about here.
    ASSERT_TRUE(RunUntil([&] { return Logged("clear to show streak window") == 2; }, FramesFor(1)));
    const std::string timedOut = "RedirectToStreakWindow: timed out waiting for streak window to appear";
    // Brackets the limit from both sides: nothing is logged after 4.9 seconds, and the line is
    // there after 4.9 + 0.2 = 5.1. The overlay stays up for as long as the redirect waits.
    fx.Frames(FramesFor(4.9));
    EXPECT_EQ(Logged(timedOut), 0);
    EXPECT_NE(Overlay(), nullptr);
    fx.Frames(FramesFor(0.2));
    EXPECT_EQ(Logged(timedOut), 1);
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Windows(), 0);
}

TEST_F(StreakEntryPointsTest, LeavingTheDashboardDuringTheWaitEndsTheRedirectWithNothingOpened) {
    // The visible center holds the redirect in its waiting stage, so the dashboard can be unloaded
    // in the middle of it.
    ShowMessageCenter(true);
    Load("dashboard");
    ASSERT_TRUE(RunUntil([&] { return Overlay() != nullptr; }, FramesFor(1)));
    Unload("dashboard");
    ShowMessageCenter(false);
    // Six seconds is longer than the five or so of the time-out, so a redirect that outlived its
    // scene would have opened a window or logged by now.
    fx.Frames(FramesFor(6));
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Windows(), 0);
    // Only the waiting line was logged; the redirect never reached the point of finding the way
    // clear.
    EXPECT_EQ(Logged("clear to show streak window"), 1);
    EXPECT_EQ(Logged("timed out waiting"), 0);
}

TEST_F(StreakEntryPointsTest, APushDuringTheSplashAndLoadingScenesOpensTheWindowOnlyOnceTheyAreGone) {
    RedirectToStreakWindow::_redirectedThisSession = true; // the window is the push's to open
    // The splash is loaded before the dashboard and the push, so the handler starts while it is
    // still up.
    Load("splash");
    Load("dashboard");
    fx.Frames(FramesFor(1));
    ASSERT_EQ(Windows(), 0);
    rt::Task<bool> handled = Push();
    fx.Frames(FramesFor(1));
    // Loaded before the splash is unloaded, so there is no frame in which neither scene is present
    // and the push could slip through.
    Load("loading");
    Unload("splash");
    fx.Frames(FramesFor(1));
    EXPECT_EQ(Windows(), 0);
    Unload("loading");
    // With both scenes gone, the window opens through the dashboard's loader with no further push.
    ASSERT_TRUE(RunUntil([&] { return dashboardLoader->Spawned(); }, FramesFor(1)));
    // It answers once it has given the window its time.
    EXPECT_FALSE(handled.IsCompleted());
    EXPECT_TRUE(Answer(handled));
    EXPECT_EQ(Logged("OpenStreakWindowFromPushHandler: opening streak window from push notification"), 1);
    EXPECT_EQ(Logged("OpenStreakWindowFromPushHandler: success"), 1);
    EXPECT_EQ(Windows(), 1);
}

TEST_F(StreakEntryPointsTest, AMessageCenterMessageClosesTheCenterAndWithTheWindowOpenOpensNothingNew) {
    auto* object = engine::GameObject::Create("Window Loader");
    auto* loader = PlaceWindowLoader(object, windowKey);
    int loads = 0;
    // Counts the loads started, which tells a window reused from one closed and opened again; the
    // number of windows would be 1 in both cases.
    loader->onLoading += rt::Delegate<>([&loads] { ++loads; });
    ShowMessageCenter(true);
    EXPECT_TRUE(Answer(PageMessage(R"({"action": "openStreakWindow"})")));
    EXPECT_FALSE(center->IsNotificationCenterVisible());
    EXPECT_TRUE(loader->Spawned());
    EXPECT_EQ(Logged("OpenStreakWindowFromNcHandler: opening streak window from nc"), 1);
    EXPECT_EQ(Logged("OpenStreakWindowFromNcHandler: success"), 1);

    // (A visible message center closes the window, so by then the center has gone.)
    EXPECT_TRUE(Answer(PageMessage(R"({"action": "openStreakWindow"})")));
    // The second message was handled and logged as a success, yet no second load began.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(Logged("OpenStreakWindowFromNcHandler: success"), 2);
    // Another action, or a link, is not its business.
    EXPECT_FALSE(Answer(PageMessage(R"({"action": "close"})")));
    // Calls the link overload directly on the handler left by the last message. It takes no
    // arguments object, since it declines without looking at one.
    EXPECT_FALSE(Answer(nc->HandleAction(VantorSDK::Scripts::DeepLinking::DeepLinkInfo::Create("msgcenter://openStreakWindow"), nullptr)));
}

TEST_F(StreakEntryPointsTest, TheDashboardsLoaderIsAskedBeforeOneKeptAcrossScenes) {
    auto* kept = engine::GameObject::Create("Kept Window Loader");
    // Made before the dashboard and kept across scene loads, so both loaders exist when the
    // message arrives and the handler has to choose.
    engine::Object::DontDestroyOnLoad(kept);
    auto* persistent = PlaceWindowLoader(kept, windowKey);
    // Stops the dashboard's own redirect, which would otherwise open the window and hide which
    // loader the handler asked.
    RedirectToStreakWindow::_redirectedThisSession = true;
    Load("dashboard");
    fx.Frame();
    // The action is in capitals on purpose: names are matched without regard to case.
    EXPECT_TRUE(Answer(PageMessage(R"({"action": "OPENSTREAKWINDOW"})")));
    EXPECT_TRUE(dashboardLoader->Spawned());
    EXPECT_FALSE(persistent->Spawned());
    EXPECT_EQ(Windows(), 1);
}

// Both handlers end the chain also when the window could not open, saying why.
TEST_F(StreakEntryPointsTest, AHandlerThatCannotOpenTheWindowLogsWhyAndStillAnswersHandled) {
    // No dashboard is loaded here, so there is no window loader in any case. The signed-in cases
    // must come first, because the sign-out is not undone.
    struct Case {
        const char* name;
        bool signedIn;
        bool fromPush;
        const char* line;
    } cases[] = {
        {"no loader, from a push", true, true, "OpenStreakWindowFromPushHandler:OpenStreakFromPush"},
        {"no loader, from the message center", true, false, "no streak window loaders found"},
        {"signed out, from a push", false, true, "user is not signed in"},
        {"signed out, from the message center", false, false, "user is not signed in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.signedIn && UserDataManager::Instance()->IsSignedIn()) {
            UserDataManager::Instance()->SignoutUser();
            ASSERT_TRUE(RunUntil([] { return !UserDataManager::Instance()->IsSignedIn(); }));
        }
        // Lines pile up over the cases, and two of them expect the same text, so each case checks
        // for an increase of one and not for a total.
        const int before = Logged(c.line);
        EXPECT_TRUE(Answer(c.fromPush ? Push() : PageMessage(R"({"action": "openStreakWindow"})")));
        EXPECT_EQ(Logged(c.line), before + 1);
        EXPECT_EQ(Windows(), 0);
    }
    // One for each signed-in case. The signed-out ones fail on the sign-in check before any loader
    // is looked for.
    EXPECT_EQ(Logged("no streak window loaders found"), 2);
}

} // namespace
} // namespace VantorSDK::Streak::Scripts::Handlers
