/*
 * Plays complete scene changes through the shipped loading scene and checks the open scenes, the
 * navigation messages and the cloud transitions at exact frames. BootFlow registers the scenes and
 * opens "splash", FirstPass brings the run to the dashboard, and OpenLoading starts a later pass;
 * most tests call them in that order. The waits of LoadingHandler are counted in fixed steps, so a
 * test can look one frame before a wait ends and again when it ends. A change to a delay in the
 * handler therefore needs new step counts here.
 */
#include "sdk/Scripts/Loading/LoadingHandler.h"

#include "engine/Memory.h"
#include "engine/Time.h"
#include "platform/navigation/GameEventMessage.h"
#include "sdk/Scripts/Integrations/Ad/AdvertBackendTestFixture.h"
#include "sdk/Scripts/Integrations/Ad/AdMediator.h"
#include "sdk/Scripts/General/SceneChecker.h"
#include "sdk/Scripts/Dashboard/PlatformGameManager.h"
#include "sdk/Scripts/Loading/LoadingScene.h"
#include "sdk/Registration.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace VantorSDK::Scripts;
using engine::LogType;
using engine::SceneManager;
using Game::PlatformGameManager;
using Game::PlatformGameState;
using Integrations::Ad::AdMediator;
using Loading::LoadingHandler;
using Loading::SceneChecker;
using platform::navigation::GameEventMessages;
using ::testing::ElementsAre;

namespace {

// Frames of 1/8 s, exact in binary: 1.5 s is 12 frames, 1 s is 8, 2 s is 16.
constexpr double kStep = 0.125;

struct FlowOptions {
    bool delayIsAfterTransitionIn = false;
};

// The shipped "loading" scene (with the handler's delay changed where a test asks), and small stand-ins
// of the scenes around it: "dashboard" with a marker object, "game" and "game1" with the lifecycle
// contract, "splash" and "win-screen" empty.
void RegisterSceneFlow(FlowOptions options) {
    engine::SceneManager::RegisterScene("splash", [](engine::Scene) {});
    engine::SceneManager::RegisterScene("loading", [options](engine::Scene) {
        Loading::BuildLoadingScene()->_delayIsAfterTransitionIn = options.delayIsAfterTransitionIn;
    });
    engine::SceneManager::RegisterScene("dashboard", [](engine::Scene) { engine::GameObject::Create("Dashboard Hub"); });
    for (const char* game : {"game", "game1"}) {
        engine::SceneManager::RegisterScene(game, [](engine::Scene) {
            engine::GameObject::Create("Lifecycle")->AddComponent<PlatformGameManager>();
        });
    }
    engine::SceneManager::RegisterScene("win-screen", [](engine::Scene) {});
}

class LoadingHandlerTest : public FirebaseScripts::backendtest::AdvertBackendTestFixture {
protected:
    void BootFlow(FlowOptions options = {}) {
        // The backend app, the templates and the scenes are set up before the boot, because the
        // boot opens "splash" at once.
        platform::backend::FirebaseApp::Create(backend);
        fx.Create();
        VantorSDK::RegisterTemplates();
        RegisterSceneFlow(options);
        fx.Boot({}, "splash");
    }
    // The argument true includes inactive objects. The result is null while no loading scene is
    // open, which OpenLoading relies on.
    LoadingHandler* Handler() const { return engine::Object::FindObjectOfType<LoadingHandler>(true); }
    engine::Animation* Clouds() const { return engine::Object::FindObjectOfType<engine::Animation>(true); }
    // Needs an open loading scene, since the first event belongs to the handler instance. On a
    // later pass Awake has already raised its "in" by then, so the lists there begin with "out".
    void RecordTransitions() {
        Handler()->LoadingScreenTransition += rt::Delegate<bool, bool>([this](bool in, bool first) {
            transitions.push_back(std::string(in ? "in" : "out") + (first ? " first" : ""));
        });
        // This event is static and carries just the first-load flag; the "moving" prefix keeps its
        // entries apart from those of the handler's own event.
        LoadingHandler::OnLoadingScreenTransitionOut +=
            rt::Delegate<bool>([this](bool first) { transitions.push_back(first ? "moving out first" : "moving out"); });
    }
    void Step(int frames) { fx.Frames(frames, kStep); }
    bool Loaded(const char* scene) const { return SceneChecker::SceneLoaded(scene); }

    // The first pass: splash opens "loading", which waits for the backend and loads the dashboard; the
    // dashboard says it is set up.
    void FirstPass() {
        SceneManager::LoadScene("loading");
        // How long the backend takes is not a fixed number of steps, so this part waits for a
        // condition and not for a frame count.
        ASSERT_TRUE(RunUntil([&] { return Loaded("dashboard"); }));
        GameEventMessages::Send("OnHideLoad");
        Step(8 + 16 + 16 + 1); // 1 s, clouds in and 2 s, clouds out and 2 s, the unload
        ASSERT_FALSE(Loaded("loading"));
        // Empties the record so that the message lists in the tests start with the pass under
        // test.
        GameEventMessages::ClearRecord();
    }
    // Opens "loading" over the open scenes, as the play entry's and the game handler's loaders do, and
    // runs until its handler has started (its waits count from there).
    void OpenLoading() {
        SceneManager::LoadSceneAsync("loading", engine::LoadSceneMode::Additive);
        // The handler is looked up afresh on each turn because it does not exist until the
        // additive load has built the scene. Ten frames are the limit.
        for (int i = 0; i < 10 && !(Handler() && Handler()->IsStarted()); ++i) fx.Frame(kStep);
        ASSERT_TRUE(Handler() && Handler()->IsStarted());
    }

    std::vector<std::string> transitions;
};

} // namespace

TEST_F(LoadingHandlerTest, SceneCheckerAnswersWhichScenesAreOpen) {
    BootFlow();
    struct Case {
        std::vector<const char*> open; // additive over "splash", in order
        bool gameLoaded, inGame, inDashboard, loading, splash;
    };
    // The "game1" row separates the two questions: SceneLoaded("game") compares whole names and
    // says no, IsInGameScene also accepts the numbered scene. "splash" stays open underneath, so
    // its column is true throughout.
    const Case cases[] = {
        {{}, false, false, false, false, true},
        {{"dashboard"}, false, false, true, false, true},
        {{"game1"}, false, true, false, false, true},
        {{"game"}, true, true, false, false, true},
        {{"loading"}, false, false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.open.empty() ? "splash only" : c.open.front());
        for (const char* scene : c.open) SceneManager::LoadScene(scene, engine::LoadSceneMode::Additive);
        EXPECT_EQ(SceneChecker::SceneLoaded("game"), c.gameLoaded);
        EXPECT_EQ(SceneChecker::IsInGameScene(), c.inGame);
        EXPECT_EQ(SceneChecker::IsInDashboard(), c.inDashboard);
        EXPECT_EQ(SceneChecker::IsLoading(), c.loading);
        EXPECT_EQ(SceneChecker::IsSplash(), c.splash);
        engine::Scene found;
        EXPECT_EQ(SceneChecker::GetScene(c.open.empty() ? "splash" : c.open.front(), found), true);
        EXPECT_TRUE(found.isLoaded());
        // Closes what the case opened and gives the unload a frame, so the next case starts over
        // "splash" alone.
        for (const char* scene : c.open) SceneManager::UnloadSceneAsync(scene);
        fx.Frame();
    }
    engine::Scene none;
    EXPECT_FALSE(SceneChecker::GetScene("Game", none)); // names compare exactly
    EXPECT_FALSE(none.IsValid());
    // The answer is true even for a name that was never registered.
    EXPECT_TRUE(SceneChecker::IsIncludedInBuild("anything"));
    // Loaded without the additive mode, so it replaces "splash".
    SceneManager::LoadScene("dashboard"); // splash gone
    EXPECT_FALSE(SceneChecker::IsSplash());
}

TEST_F(LoadingHandlerTest, TheFirstPassWaitsForTheBackendShowsTheSplashAndHidesWithCloudsOnOnHideLoad) {
    BootFlow();
    SceneManager::LoadScene("loading");
    auto* handler = Handler();
    RecordTransitions();
    EXPECT_TRUE(LoadingHandler::FirstLoad());
    EXPECT_TRUE(handler->Background->activeSelf());
    EXPECT_EQ(engine::Culture::CurrentThreadCultureName(), "en-US");
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: Show game splash"));
    ASSERT_TRUE(RunUntil([&] { return Loaded("dashboard"); }));
    EXPECT_TRUE(FirebaseScripts::FirebaseManager::Instance()->IsReady()); // the dashboard came after the backend
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: FirebaseManager is ready!"));
    // The first pass loads the dashboard straight from StartRoutine, so no unload message has been
    // sent.
    EXPECT_TRUE(GameEventMessages::Sent().empty());

    // One more collection right after Send, with no frame between, shows that OnMessage runs
    // inside the call and frees resources once.
    const int collections = engine::GarbageCollector::CollectCount();
    GameEventMessages::Send("OnHideLoad");
    EXPECT_EQ(engine::GarbageCollector::CollectCount(), collections + 1);
    // Seven steps are 0.875 s, just short of the first wait; the eighth completes it.
    Step(7);
    EXPECT_TRUE(transitions.empty()); // the first wait of 1 s
    Step(1);
    EXPECT_THAT(transitions, ElementsAre("in first"));
    EXPECT_FALSE(LoadingHandler::FirstLoad());
    // The splash stays up while the clouds move in and goes 16 steps, or 2 s, later, together with
    // the start of the clouds' way out.
    EXPECT_TRUE(handler->Background->activeSelf());
    Step(16);
    EXPECT_FALSE(handler->Background->activeSelf());
    EXPECT_THAT(transitions, ElementsAre("in first", "out first", "moving out first"));
    EXPECT_TRUE(LoadingHandler::HasFinishedFirstLoad());
    // Two seconds for the clouds to leave and one frame for the unload. The handler pointer must
    // not be used after this.
    Step(16 + 1);
    EXPECT_FALSE(Loaded("loading"));
    EXPECT_TRUE(Loaded("dashboard"));
    EXPECT_EQ(LoadingHandler::DestinationScene(), "");
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnHideLoad"));
}

TEST_F(LoadingHandlerTest, DashboardToGameUnloadsTheDashboardLoadsTheGameAndUncoversItAfterTheAdvertStep) {
    BootFlow();
    FirstPass();
    OpenLoading();
    RecordTransitions();
    // Read from the animation's record, because this transition happened in Awake, before
    // RecordTransitions could subscribe.
    EXPECT_THAT(Clouds()->played(), ElementsAre(LoadingHandler::kCloudIn)); // clouds in at once
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: Show clouds in"));
    // Eleven steps are 1.375 s of the 1.5 s wait: the destination is already set, but the unload
    // request has not gone out.
    Step(11);
    EXPECT_TRUE(GameEventMessages::Sent().empty());
    EXPECT_EQ(LoadingHandler::DestinationScene(), "game");
    Step(1);
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnUnloadDashboard"));
    // Four frames cover the rest of the chain: the dashboard unloads and reports it, and the game
    // loader brings in "game".
    Step(4);
    EXPECT_FALSE(Loaded("dashboard"));
    EXPECT_TRUE(Loaded("game"));
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnUnloadDashboard", "OnDashboardUnloaded"));

    // The level manager's start: no advert is shown, so the play entry ends the step at once.
    PlatformGameManager::Raise<&PlatformGameManager::GameLoaded>();
    // No frame has run since the raise, so the path from StartPlay through the play entry to
    // AllowGameToStart is covered in a single call.
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: StartPlay()"));
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: AllowGameToStart()"));
    // 1 s before the clouds leave, 2 s for them to go, one frame for the unload: 25 steps. A later
    // pass has no second "in", so none is recorded.
    Step(8 + 16 + 1);
    EXPECT_THAT(transitions, ElementsAre("out", "moving out"));
    EXPECT_FALSE(Loaded("loading"));
    EXPECT_TRUE(Loaded("game"));
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnUnloadDashboard", "OnDashboardUnloaded"));
}

TEST_F(LoadingHandlerTest, GameOrWinScreenToDashboardUnloadsWhatIsActiveAndWaitsForOnHideLoad) {
    struct Case {
        const char* active;
        std::vector<std::string> messages;
    };
    // Each list is the complete record of the pass, with the test's own "OnHideLoad" at the end.
    // "game1" expects the same messages as "game", which covers the match by part of the name.
    const Case cases[] = {
        {"game", {"OnUnloadGame", "OnGameUnloaded", "OnHideLoad"}},
        {"game1", {"OnUnloadGame", "OnGameUnloaded", "OnHideLoad"}},
        {"win-screen", {"OnUnloadWinScreen", "OnWinScreenUnloaded", "OnHideLoad"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        // The first loading pass happens once per run, so each case needs a new run for FirstPass.
        fx.Shutdown();
        BootFlow();
        FirstPass();
        // Not additive: it closes the dashboard, so the later load has a dashboard to bring back
        // and does not stop at an open one.
        SceneManager::LoadScene(c.active); // the scene the player leaves, alone and active
        fx.Frame(kStep);
        OpenLoading();
        Step(12);
        EXPECT_EQ(LoadingHandler::DestinationScene(), "dashboard");
        Step(4);
        EXPECT_FALSE(Loaded(c.active));
        EXPECT_TRUE(Loaded("dashboard"));
        EXPECT_TRUE(Loaded("loading")); // until the dashboard is set up
        GameEventMessages::Send("OnHideLoad");
        Step(8 + 16 + 1);
        EXPECT_FALSE(Loaded("loading"));
        EXPECT_EQ(GameEventMessages::SentNames(), c.messages);
    }
}

TEST_F(LoadingHandlerTest, OnHideLoadOnALaterPassWithTheDelayAfterTheTransitionIn) {
    BootFlow({.delayIsAfterTransitionIn = true});
    FirstPass();
    OpenLoading();
    RecordTransitions();
    auto* handler = Handler();
    // Sent while StartLoading is still in its 1.5 s wait. The two coroutines run side by side, and
    // the hiding does not wait for the load.
    GameEventMessages::Send("OnHideLoad");
    EXPECT_FALSE(handler->Background->activeSelf()); // no first wait, no clouds in
    Step(7);
    EXPECT_TRUE(transitions.empty());
    Step(1); // 1 s
    EXPECT_THAT(transitions, ElementsAre("out", "moving out"));
    EXPECT_TRUE(handler->view->IsVisible());
    // The view is hidden only after the clouds have had their 2 s, and the scene is unloaded right
    // after that, so one more step is enough.
    Step(16); // 2 s
    EXPECT_TRUE(handler->view->IsHiding());
    Step(1);
    EXPECT_FALSE(Loaded("loading"));
}

TEST_F(LoadingHandlerTest, AnAdvertLeftUnfinishedWhileLoadingIsOpenTurnsBackToTheDashboard) {
    BootFlow();
    FirstPass();
    OpenLoading();
    // 12 steps for the 1.5 s wait and 4 for the change of scenes, as in the test from dashboard to
    // game.
    Step(12 + 4);
    ASSERT_TRUE(Loaded("game"));
    ASSERT_TRUE(ReadyAdverts());
    // A held advert stays on the screen until the test ends it, which makes the moment between
    // showing and dismissing observable.
    ads->ScriptEnding(platform::ads::ScriptedAdMediation::Ending::Held);
    PlatformGameManager::Raise<&PlatformGameManager::GameLoaded>();
    ASSERT_TRUE(ads->IsAdOnScreen());
    GameEventMessages::ClearRecord();
    // The false ends the advert unfinished, so the play entry reports a dismissal and
    // AdWasDismissed starts the way back.
    ASSERT_TRUE(ads->EndAd(false));
    EXPECT_EQ(PlatformGameManager::Instance()->GameStatus(), PlatformGameState::Pause);
    Step(12);
    EXPECT_EQ(LoadingHandler::DestinationScene(), "dashboard");
    Step(4);
    EXPECT_FALSE(Loaded("game"));
    EXPECT_TRUE(Loaded("dashboard"));
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnUnloadGame", "OnGameUnloaded"));
    // The game is never uncovered on this path, so the line of the normal advert end must be
    // absent.
    EXPECT_FALSE(fx.HasLine(LogType::Log, "LoadingHandler: AllowGameToStart()"));
}

TEST_F(LoadingHandlerTest, ALoadTowardsAnOpenSceneDoesNothingAndTheCollectorIsSwitchedBackOn) {
    BootFlow();
    FirstPass();
    // Switched off before the loading scene opens, because StartRoutine looks at the mode once, as
    // it runs.
    engine::GarbageCollector::SetGCMode(engine::GarbageCollector::Mode::Disabled);
    // The active scene decides the target: with the dashboard active it is "game", and since
    // "game" is already open StartLoading returns at once.
    SceneManager::LoadScene("game", engine::LoadSceneMode::Additive); // the dashboard stays active
    OpenLoading();
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: OnLoadComplete, setting GarbageCollector.GCMode to Enabled"));
    EXPECT_EQ(engine::GarbageCollector::GCMode(), engine::GarbageCollector::Mode::Enabled);
    EXPECT_TRUE(fx.HasLine(LogType::Log, "LoadingHandler: StartLoading() game"));
    // 20 steps are 2.5 s, well past the 1.5 s after which an unload request would have been sent.
    Step(20);
    EXPECT_TRUE(GameEventMessages::Sent().empty());
    EXPECT_EQ(LoadingHandler::DestinationScene(), "");
    EXPECT_TRUE(Loaded("loading")); // stays until "OnHideLoad" or the advert's end

    engine::Memory::SimulateLowMemory();
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "LoadingHandler: OnApplicationLowMemory, GarbageCollector.GCMode is Enabled"));
}
