/*
 * Tests views, messages, scene loading and the message graph against a running engine, stepping
 * frames by hand. The view tests trace preset durations in frames of 1/8 s; the scene tests
 * register scenes, load them through SceneLoader and read the recorded messages to check what was
 * sent and in which order.
 */
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/testing/EngineFixture.h"
#include "platform/navigation/AnimationPresets.h"
#include "platform/navigation/GameEventMessage.h"
#include "platform/navigation/MessageGraph.h"
#include "platform/navigation/SceneLoader.h"
#include "platform/navigation/View.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace platform::navigation;
using engine::LogType;
using engine::SceneManager;
using engine::testing::EngineTest;
using ::testing::ElementsAre;

namespace {

// Frames of 1/8 s, exact in binary.
constexpr double kStep = 0.125;

// The view starts out visible. Its show lasts 0.5 s, four frames of kStep, and its hide 0.25 s,
// two frames; the counter goes up with each finished show.
class NavigationViewTest : public EngineTest {
protected:
    void SetUp() override {
        fx.Boot();
        // Registered before the view asks for them, because SetShowPreset and SetHidePreset look a
        // preset up at once and store the result.
        AnimationPresets::Register({"Vantor", "Slide In", 0.5f});
        AnimationPresets::Register({"Vantor", "Slide Out", 0.25f});
        auto* object = engine::GameObject::Create("Loading View");
        view = object->AddComponent<View>();
        view->category = "Loading";
        view->viewName = "Clouds";
        view->SetShowPreset("Vantor", "Slide In");
        view->SetHidePreset("Vantor", "Slide Out");
        view->becameVisible += rt::Delegate<>([this] { ++visible; });
    }
    View* view = nullptr;
    int visible = 0;
};

TEST_F(NavigationViewTest, AnimatedHideTakesItsPresetAndMayDeactivateTheObject) {
    view->deactivateGameObjectWhenHidden = true;
    view->Hide();
    // Hide changes the state within the call; the end is left to Update in a later frame.
    EXPECT_EQ(view->visibility(), VisibilityState::Hiding);
    // Half of the hide: 0.125 s of 0.25 s.
    fx.Frame(kStep);
    EXPECT_TRUE(view->IsHiding());
    fx.Frame(kStep); // 0.25 s
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->gameObject()->activeSelf());

    // The lookup includes inactive objects, which is how this call reaches a view whose object the
    // hide has just switched off.
    View::ShowView("Loading", "Clouds");
    EXPECT_TRUE(view->gameObject()->activeSelf()); // switched on first
    EXPECT_TRUE(view->IsShowing());
    // Three frames make 0.375 s, still short of 0.5 s, so the event must not have come yet.
    fx.Frames(3, kStep);
    EXPECT_EQ(visible, 0);
    fx.Frame(kStep); // 0.5 s
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(visible, 1);
}

TEST_F(NavigationViewTest, InstantActionsAndViewsWithoutPresetEndAtOnce) {
    // An instant action passes no animation, so it finishes inside the call and no frame is needed
    // before the checks.
    view->Hide(true);
    EXPECT_TRUE(view->IsHidden());
    EXPECT_TRUE(view->gameObject()->activeSelf()); // not asked to deactivate
    view->Show(true);
    EXPECT_TRUE(view->IsVisible());
    EXPECT_EQ(visible, 1);
    view->Show(); // already visible: nothing
    EXPECT_EQ(visible, 1);

    // The failed lookup also clears the "Slide In" animation stored in SetUp, so the plain Show
    // below ends at once instead of after 0.5 s.
    view->SetShowPreset("Vantor", "Cartwheel");
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "No animation preset 'Cartwheel' in the category 'Vantor'"));
    view->Hide(true);
    view->Show();
    EXPECT_TRUE(view->IsVisible());

    EXPECT_EQ(View::Find("Loading", "Clouds").size(), 1u);
    EXPECT_TRUE(View::Find("Loading", "Rain").empty());
    // Category and name must both match: there is a "Clouds" view, but it is filed under
    // "Loading".
    EXPECT_FALSE(View::HideView("Dashboard", "Clouds"));
}

// A screen that sets itself up when enabled starts hidden and switched off, comes on with its message
// and goes with any of its hiding messages, from its start on; other messages leave it as it is.
TEST_F(NavigationViewTest, AViewStartsHiddenAndFollowsItsShowAndHideMessages) {
    view->SetShowPreset("Vantor", "");
    view->SetHidePreset("Vantor", "");
    // The start-up and message fields are read when Start runs in the first frame, so they have to
    // be set before it.
    view->deactivateGameObjectWhenHidden = true;
    view->startHidden = true;
    view->showOnMessage = "account";
    view->hideOnMessages = {"dashboard", "auth"};
    fx.Frame(kStep);
    EXPECT_TRUE(view->IsHidden());
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // Pairs each message with whether the view is shown afterwards. "verification" and "cashout"
    // belong to neither list and come once while the view is shown and once while it is hidden.
    // The second "account" proves that a view on a deactivated object still listens.
    const std::pair<const char*, bool> steps[] = {
        {"account", true}, {"verification", true}, {"dashboard", false}, {"account", true}, {"auth", false}, {"cashout", false}};
    for (const auto& [message, shown] : steps) {
        GameEventMessages::Send(message);
        fx.Frame(kStep);
        EXPECT_EQ(view->IsVisible(), shown) << message;
        EXPECT_EQ(view->gameObject()->activeSelf(), shown) << message;
    }
}

class NavigationMessageTest : public EngineTest {
protected:
    void SetUp() override { fx.Boot(); }
};

TEST_F(NavigationMessageTest, EveryListenerHearsEveryMessageInOrderAndTheTrafficIsRecorded) {
    std::vector<std::string> heard;
    GameEventMessages::Received() += rt::Delegate<GameEventMessage>([&](GameEventMessage m) {
        heard.push_back("first " + m.Name());
    });
    // Breaks on one message only. Send catches the exception around this listener alone, so the
    // third listener still hears "OnHideLoad".
    GameEventMessages::Received() += rt::Delegate<GameEventMessage>([&](GameEventMessage m) {
        if (m.Name() == "OnHideLoad") throw std::runtime_error("listener broke");
    });
    GameEventMessages::Received() += rt::Delegate<GameEventMessage>([&](GameEventMessage m) {
        heard.push_back(std::string("third ") + (m.HasName() ? m.Name() : "<no name>"));
    });
    GameEventMessages::Send("OnShowLoad");
    // Without a name, Name() gives empty text, hence "first " with nothing after it; the third
    // listener asks HasName() and writes its own placeholder.
    GameEventMessages::Send(GameEventMessage{});
    GameEventMessages::Send("OnHideLoad");
    EXPECT_THAT(heard, ElementsAre("first OnShowLoad", "third OnShowLoad", "first ", "third <no name>",
                                   "first OnHideLoad", "third OnHideLoad"));
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnShowLoad", "", "OnHideLoad"));
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "listener broke"));
}

class NavigationSceneTest : public EngineTest {
protected:
    void SetUp() override {
        // Creates the engine without booting it, so the scenes can be registered before "splash"
        // is booted.
        fx.Create();
        // The order here fixes the build indices: splash 0, loading 1, dashboard 2, game 3.
        for (const char* name : {"splash", "loading", "dashboard", "game", "game1", "win-screen"})
            SceneManager::RegisterScene(name, [](engine::Scene) {});
        // Registers "loading" again, this time with a builder that makes the graph. The
        // build-index test relies on "loading" keeping its place, as "game" must still be 3. Each
        // load of the scene points graph at the new component.
        SceneManager::RegisterScene("loading", [this](engine::Scene) {
            graph = engine::GameObject::Create("Graph")->AddComponent<MessageGraph>();
            graph->OnMessageUnload("OnUnloadDashboard", {"dashboard"}, "OnDashboardUnloaded")
                .OnMessageUnload("OnUnloadGame", {"game", "game1"}, "OnGameUnloaded")
                .OnMessageUnload("OnUnloadWinScreen", {"win-screen"}, "OnWinScreenUnloaded");
        });
        fx.engine().Boot("splash");
        loader = engine::GameObject::Create("Loader")->AddComponent<SceneLoader>();
        loader->sceneLoaded += rt::Delegate<std::string>([this](std::string name) { loaded.push_back(name); });
    }
    // Loads a scene additively through a loader and waits for it.
    void Load(const std::string& name) {
        // Uses a separate loader so that these scenes do not show up in loaded, which hears only
        // the fixture's own loader.
        SceneLoader* other = engine::GameObject::Create("Other Loader")->AddComponent<SceneLoader>();
        other->sceneName = name;
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(other->LoadSceneAsync());
        fx.Frame();
    }
    MessageGraph* graph = nullptr;
    SceneLoader* loader = nullptr;
    std::vector<std::string> loaded;
};

TEST_F(NavigationSceneTest, LoadersLoadByNameOrBuildIndexAndMakeTheSceneActiveWhenAsked) {
    loader->sceneName = "dashboard";
    loader->setLoadedSceneActive = true;
    ASSERT_TRUE(loader->LoadSceneAsync());
    // The load is only started here; the frame below completes it and raises the event.
    EXPECT_TRUE(loader->IsLoading());
    fx.Frame();
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_THAT(loaded, ElementsAre("dashboard"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "dashboard");
    EXPECT_TRUE(SceneManager::GetSceneByName("splash").isLoaded()); // additive

    loader->loadBy = SceneLoader::LoadBy::BuildIndex;
    loader->buildIndex = 3; // registration order: splash, loading, dashboard, game
    // With the flag off, "game" loads but "dashboard" stays the active scene, as checked below.
    loader->setLoadedSceneActive = false;
    EXPECT_EQ(loader->SceneName(), "game");
    ASSERT_TRUE(loader->LoadSceneAsync());
    fx.Frame();
    EXPECT_THAT(loaded, ElementsAre("dashboard", "game"));
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "dashboard");
    EXPECT_EQ(loader->LoadCount(), 2);

    // Six scenes are registered, so index 40 matches none and the load is refused before an
    // operation is made.
    loader->buildIndex = 40;
    EXPECT_FALSE(loader->LoadSceneAsync());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "SceneLoader: no scene with build index 40 to load"));
    loader->loadBy = SceneLoader::LoadBy::SceneName;
    loader->sceneName = "moon";
    EXPECT_FALSE(loader->LoadSceneAsync());
    EXPECT_TRUE(fx.HasLine(LogType::Error, "SceneLoader: no scene named 'moon' to load"));
}

// Each case loads the graph's scene and one target, sends the unload message and expects exactly
// two recorded messages: the request, then its follow-up.
TEST_F(NavigationSceneTest, TheGraphUnloadsTheFirstLoadedSceneOfANodeThenSendsItsFollowUp) {
    struct Case {
        const char* open;
        const char* message;
        const char* unloaded;
        const char* followUp;
    };
    // "game" and "game1" share one node. In the "game1" case "game" is not loaded, so the node's
    // search moves on to its second entry.
    for (const Case& c : {Case{"dashboard", "OnUnloadDashboard", "dashboard", "OnDashboardUnloaded"},
                          Case{"game", "OnUnloadGame", "game", "OnGameUnloaded"},
                          Case{"game1", "OnUnloadGame", "game1", "OnGameUnloaded"},
                          Case{"win-screen", "OnUnloadWinScreen", "win-screen", "OnWinScreenUnloaded"}}) {
        SCOPED_TRACE(c.open);
        Load("loading");
        Load(c.open);
        // Drops the messages of the previous case, since the check below compares the whole
        // record.
        GameEventMessages::ClearRecord();
        GameEventMessages::Send(c.message);
        fx.Frames(2);
        EXPECT_FALSE(SceneManager::GetSceneByName(c.unloaded).IsValid());
        EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre(c.message, c.followUp));
        // Takes this case's graph away. Were it left, the next case would have two graphs
        // listening, and both would answer the message.
        SceneManager::UnloadSceneAsync("loading");
        fx.Frame();
    }
}

TEST_F(NavigationSceneTest, ANodeWithNothingToUnloadStillAnnouncesItAndTheGraphListensOnlyWhileActive) {
    Load("loading");
    GameEventMessages::ClearRecord();
    GameEventMessages::Send("OnUnloadGame");
    // No frame is stepped before this check: with nothing to unload, the routine sends its
    // follow-up before it reaches a yield, while Send is still running.
    EXPECT_THAT(GameEventMessages::SentNames(), ElementsAre("OnUnloadGame", "OnGameUnloaded"));
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "MessageGraph: OnUnloadGame: no scene to unload; sending OnGameUnloaded"));

    Load("dashboard");
    // Deactivating the object runs OnDisable, which unsubscribes the graph, so the next message is
    // sent but nothing answers it.
    graph->gameObject()->SetActive(false);
    GameEventMessages::Send("OnUnloadDashboard");
    // As many frames as an unload is given in the test above, so a wrongly started one would show.
    fx.Frames(2);
    EXPECT_TRUE(SceneManager::GetSceneByName("dashboard").isLoaded());
}

} // namespace
