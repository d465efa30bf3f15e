/*
 * Runs scene loads and unloads through SceneManager on an engine made by the fixture, with three
 * registered scenes and "splash" booted. Component callbacks and scene events write to one shared
 * list, so the tests can compare the exact order of steps. Most tests then drive frames by hand
 * and check the result through scene handles and logged lines.
 */
#include "engine/SceneManager.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace engine;
using engine::testing::EngineFixture;
using ::testing::ElementsAre;

namespace {

// Shared by all the tests here, so SetUp empties it. Tests that compare the order empty it again
// just before the step they measure.
std::vector<std::string> g_events;

class Tracked : public Component {
public:
    void Awake() override { g_events.push_back("Awake " + name()); }
    void OnDestroy() override { g_events.push_back("OnDestroy " + name()); }
};

void Populate(const std::string& objectName) {
    GameObject::Create(objectName)->AddComponent<Tracked>();
}

class EngineSceneTest : public ::testing::Test {
protected:
    // The order matters: registration goes to the current engine, so the engine comes first.
    // Registration order gives build indices 0, 1 and 2. The handlers are added after Boot, so the
    // boot load leaves no "loaded" entry.
    void SetUp() override {
        g_events.clear();
        fx.Create();
        SceneManager::RegisterScene("splash", [](Scene) { Populate("logo"); });
        SceneManager::RegisterScene("dashboard", [](Scene) { Populate("hub"); });
        SceneManager::RegisterScene("overlay", [](Scene) { Populate("popup"); });
        fx.engine().Boot("splash");
        SceneManager::sceneLoaded() += rt::Delegate<Scene, LoadSceneMode>(
            [](Scene s, LoadSceneMode m) { g_events.push_back("loaded " + s.name() + (m == LoadSceneMode::Single ? " single" : " additive")); });
        SceneManager::sceneUnloaded() += rt::Delegate<Scene>([](Scene s) { g_events.push_back("unloaded " + s.name()); });
    }
    EngineFixture fx;
};

TEST_F(EngineSceneTest, ThePersistentSceneSurvivesASingleLoad) {
    auto* keeper = GameObject::Create("keeper");
    keeper->AddComponent<Tracked>();
    // Takes the object out of "splash", which the single load below will empty.
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene().name(), "DontDestroyOnLoad");
    EXPECT_EQ(keeper->scene().path(), "DontDestroyOnLoad");
    auto* logo = GameObject::Find("logo");
    ASSERT_NE(logo, nullptr);
    Ref<GameObject> logoRef(logo), keeperRef(keeper);
    g_events.clear();

    SceneManager::LoadScene("dashboard"); // between frames: at once
    // The old scene is torn down completely before the new one is built. "keeper" has no entry
    // because it was not destroyed.
    EXPECT_THAT(g_events, ElementsAre("OnDestroy logo", "unloaded splash", "Awake hub", "loaded dashboard single"));
    // The raw pointer may not be used after the load; the Ref reads as false once its object is
    // destroyed.
    EXPECT_FALSE(logoRef);
    EXPECT_TRUE(keeperRef);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "dashboard");
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // The two are "hub" in the new scene and "keeper" in the persistent one.
    EXPECT_EQ(Object::FindObjectsOfType<Tracked>().size(), 2u); // the persistent scene is searched too

    // A child cannot be made persistent on its own.
    auto* child = GameObject::Create("child", GameObject::Find("hub")->transform());
    Object::DontDestroyOnLoad(child);
    EXPECT_EQ(child->scene().name(), "dashboard");
    EXPECT_TRUE(fx.HasLine(LogType::Warning, "DontDestroyOnLoad only works for root game objects"));
}

// The flag limits the request to one Update. "asked" is written after LoadScene returns, so its
// place in the list shows that the call did not load anything itself.
class LoadsInUpdate : public Component {
public:
    bool asked = false;
    void Update() override {
        if (asked) return;
        asked = true;
        SceneManager::LoadScene("dashboard");
        g_events.push_back("asked");
    }
    void LateUpdate() override { g_events.push_back("LateUpdate " + name()); }
};

TEST_F(EngineSceneTest, ASynchronousLoadAskedForDuringAFrameHappensAtItsEnd) {
    GameObject::Find("logo")->AddComponent<LoadsInUpdate>();
    g_events.clear();
    fx.Frame();
    // "logo" still gets its LateUpdate, so the object that asked for the load outlives the frame's
    // callbacks.
    EXPECT_THAT(g_events, ElementsAre("asked", "LateUpdate logo", "OnDestroy logo", "unloaded splash", "Awake hub",
                                      "loaded dashboard single"));
}

TEST_F(EngineSceneTest, AsynchronousAdditiveLoadReportsProgressAndCallsLateHandlersAtOnce) {
    auto op = SceneManager::LoadSceneAsync("overlay", LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Makes Advance return false, which holds the operation at 0.9.
    op->SetAllowSceneActivation(false);
    int completions = 0;
    // isDone adds 0 or 1, so the count rises only if the operation is already marked done when the
    // handler runs.
    op->completed += AsyncOperation::Handler([&](AsyncOperation& done) { completions += done.isDone(); });
    EXPECT_FALSE(op->isDone());
    // Several frames show that the operation keeps waiting instead of finishing on a later
    // advance.
    fx.Frames(3);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f); // loaded, waiting to be activated
    EXPECT_FALSE(SceneManager::GetSceneByName("overlay").IsValid());

    op->SetAllowSceneActivation(true);
    fx.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "splash"); // additive loads leave the active scene
    EXPECT_EQ(GameObject::Find("popup")->scene().name(), "overlay");

    // A handler added after completion runs at once.
    op->completed += AsyncOperation::Handler([&](AsyncOperation&) { ++completions; });
    EXPECT_EQ(completions, 2);

    auto unload = SceneManager::UnloadSceneAsync("overlay");
    ASSERT_NE(unload, nullptr);
    fx.Frame();
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    // Only "splash" is left, so the count of 1 makes the facade refuse and return null.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("splash"), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "Unloading the last loaded scene 'splash' is not supported."));
}

TEST_F(EngineSceneTest, ScenesLoadByBuildIndexInRegistrationOrder) {
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(0), "splash");
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(2), "overlay");
    // Index 3 is one past the last of the three registered scenes.
    EXPECT_EQ(SceneManager::GetSceneNameByBuildIndex(3), "");
    auto op = SceneManager::LoadSceneAsync(1, LoadSceneMode::Additive);
    ASSERT_NE(op, nullptr);
    // Nothing holds back activation here, so one frame completes the load.
    fx.Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::GetSceneByName("dashboard").buildIndex(), 1);
    EXPECT_EQ(SceneManager::LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(fx.HasLine(LogType::Error, "build index 7"));
}

TEST_F(EngineSceneTest, UnknownScenesAreReportedAndLoadNothing) {
    SceneManager::LoadScene("nowhere");
    EXPECT_EQ(SceneManager::LoadSceneAsync("nowhere"), nullptr);
    // One line comes from each path: LoadSceneNow logs for the synchronous call, and the facade
    // logs for the asynchronous one.
    EXPECT_EQ(fx.CountLines(LogType::Error), 2u);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "splash");
}

} // namespace
