/*
 * Tests the scene helper components in a booted engine: delayed lifecycle events, unique scene
 * loading, animator state behaviours, the level changer and particle hit reports. Components that
 * read their fields on activation are added to an inactive object, set up, and then switched on.
 * Frames are stepped by hand, and effects are read from recorded callbacks, log lines and object
 * state.
 */
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/ui/TextLabel.h"
#include "platform/navigation/SceneLoader.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Extensions/SceneLoaderExtensions.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/Helper/Components/AnimatorBehaviours.h"
#include "sdk/Scripts/Helper/Components/LevelChangerHandler.h"
#include "sdk/Scripts/Helper/Components/LifecycleEvents.h"
#include "sdk/Scripts/Helper/Components/ParticleKilledListener.h"
#include "sdk/Scripts/Helper/Components/SceneLoadingHelper.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Helper::Components;
using platform::navigation::SceneLoader;

namespace {

class SceneHelpersTest : public FirebaseScripts::backendtest::BackendTestFixture {
protected:
    // Stands in for the fixture's usual boot where a test needs scenes to load. The scenes are
    // registered before Boot, and their builders are empty, so loading one adds no objects.
    void BootWithScenes() {
        platform::backend::FirebaseApp::Create(backend);
        fx.Create();
        VantorSDK::RegisterTemplates();
        for (const char* name : {"dashboard", "game"})
            engine::SceneManager::RegisterScene(name, [](engine::Scene) {});
        fx.Boot();
    }
    // Counts loaded scenes with this name, not merely whether there is one, so a scene loaded
    // twice shows up as 2.
    int Loaded(const std::string& name) const {
        int count = 0;
        for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
            count += engine::SceneManager::GetSceneAt(i).name() == name;
        return count;
    }
};

TEST_F(SceneHelpersTest, LifecycleEventsComeTheirDelayFramesLaterEvenOnceTheObjectIsOff) {
    BootWithScenes();
    struct Case {
        int delayFrames;
        int framesUntilRaised;
    };
    // A delay of 2 is due after two frames. 0 and -1 are both due without any frame, so a negative
    // delay acts like none.
    for (const Case c : {Case{2, 2}, Case{0, 0}, Case{-1, 0}}) {
        SCOPED_TRACE(c.delayFrames);
        auto* object = engine::GameObject::Create("Relay");
        // Kept off until the delay and both listeners are in place, so the first enable event is
        // the one caused below.
        object->SetActive(false);
        auto* relay = object->AddComponent<LifecycleEvents>();
        relay->delayFrames = c.delayFrames;
        std::vector<std::string> raised;
        relay->onEnable += rt::Delegate<>([&] { raised.push_back("enable"); });
        relay->onDisable += rt::Delegate<>([&] { raised.push_back("disable"); });
        object->SetActive(true);
        // With a delay of 2 this checks for silence before the first and second frame. With 0 the
        // loop is skipped, and the event must already have come from within SetActive.
        for (int i = 0; i < c.framesUntilRaised; ++i) {
            EXPECT_TRUE(raised.empty());
            fx.Frame();
        }
        EXPECT_EQ(raised, std::vector<std::string>{"enable"});
        // The object stays off from here on, so the delayed disable event has to arrive without
        // the object being active.
        object->SetActive(false);
        for (int i = 0; i < c.framesUntilRaised; ++i) {
            EXPECT_EQ(raised.size(), 1u) << "frame " << i;
            fx.Frame();
        }
        EXPECT_EQ(raised, (std::vector<std::string>{"enable", "disable"}));
        // Frames beyond the delay show that neither event is raised a second time.
        fx.Frames(3);
        EXPECT_EQ(raised.size(), 2u);
    }
}

TEST_F(SceneHelpersTest, AUniqueLoadUnloadsALoadedSceneFirstAndLoadsAnUnloadedOneAtOnce) {
    BootWithScenes();
    auto* object = engine::GameObject::Create("Loader");
    object->SetActive(false);
    auto* loader = object->AddComponent<SceneLoader>();
    // The helper picks the loader's scene name when the object is switched on, so its field is set
    // while the object is still off.
    object->AddComponent<SceneLoadingHelper>()->scene = SceneLoadingHelper::Scene::Game;
    object->SetActive(true);
    EXPECT_EQ(loader->sceneName, "game");

    // Starts as true so that the check after the call proves it was written as false.
    bool mustUnloadFirst = true;
    Extensions::SceneLoaderExtensions::LoadSceneAsyncUnique(*loader, mustUnloadFirst);
    EXPECT_FALSE(mustUnloadFirst);
    // With no copy loaded, the load starts within the call itself.
    EXPECT_EQ(loader->LoadCount(), 1);
    ASSERT_TRUE(RunUntil([&] { return !loader->IsLoading(); }));
    EXPECT_EQ(Loaded("game"), 1);

    // By build index, the scene now loaded: unloaded first, the loader started once that is done.
    loader->loadBy = SceneLoader::LoadBy::BuildIndex;
    loader->buildIndex = engine::SceneManager::GetSceneByName("game").buildIndex();
    Extensions::SceneLoaderExtensions::LoadSceneAsyncUnique(*loader, mustUnloadFirst);
    EXPECT_TRUE(mustUnloadFirst);
    // Still 1: the second load is put off until the unload is done, and the wait below sees it
    // reach 2.
    EXPECT_EQ(loader->LoadCount(), 1);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "unload game and schedule reload"));
    // Both conditions are needed: before the reload starts the loader is not loading either, so
    // that alone would end the wait too early.
    ASSERT_TRUE(RunUntil([&] { return loader->LoadCount() == 2 && !loader->IsLoading(); }));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "finished unload of game, triggering loader"));
    EXPECT_EQ(Loaded("game"), 1); // never twice

    // 7 is not a declared way of loading, and it must raise an exception rather than fall back to
    // one of the others.
    loader->loadBy = static_cast<SceneLoader::LoadBy>(7);
    EXPECT_THROW(Extensions::SceneLoaderExtensions::LoadSceneAsyncUnique(*loader, mustUnloadFirst),
                 rt::ArgumentOutOfRangeException);

    // The dashboard helper; any other value leaves the loader without a scene.
    auto* other = engine::GameObject::Create("Other");
    other->SetActive(false);
    auto* otherLoader = other->AddComponent<SceneLoader>();
    // A name set beforehand shows that the helper clears it for an unknown scene, and does not
    // just leave a blank default.
    otherLoader->sceneName = "before";
    other->AddComponent<SceneLoadingHelper>()->scene = static_cast<SceneLoadingHelper::Scene>(5);
    other->SetActive(true);
    EXPECT_EQ(otherLoader->sceneName, "");
}

TEST_F(SceneHelpersTest, StateBehavioursRaiseChannelsAndSwitchTheObjectOffOncePlayedThrough) {
    BootWithScenes();
    auto* object = engine::GameObject::Create("Panel");
    auto* animator = object->AddComponent<engine::Animator>();
    const int layer = animator->AddLayer("Base Layer");
    animator->AddState(layer, "Open", {}, 0.25f);
    animator->AddState(layer, "Closed", {}, 0.25f);
    // Only Open has a way out. Closed is never left, so its object has to be switched off by the
    // update callback and not by the exit one.
    animator->AddTransition(layer, "Open", "Closed");

    using Channel = AnimatorStateChangedBehaviour::Channel;
    auto* started = engine::ScriptableObject::CreateInstance<Channel>();
    auto* finished = engine::ScriptableObject::CreateInstance<Channel>();
    std::vector<std::string> heard;
    started->AddOnEventRaised(rt::Delegate<engine::Animator*>([&](engine::Animator* a) {
        heard.push_back(a == animator ? "started" : "started by another");
    }));
    finished->AddOnEventRaised(rt::Delegate<engine::Animator*>([&](engine::Animator*) { heard.push_back("finished"); }));
    auto* changed = animator->AddStateBehaviour<AnimatorStateChangedBehaviour>(layer, "Open");
    // The third entry has no channel and must be skipped when the state finishes, leaving a single
    // "finished".
    changed->clipEvents = {{AnimatorStateChangedBehaviour::EventType::OnStarted, started},
                           {AnimatorStateChangedBehaviour::EventType::OnFinished, finished},
                           {AnimatorStateChangedBehaviour::EventType::OnFinished, nullptr}};
    animator->AddStateBehaviour<DisableObjectAfterAnimationBehaviour>(layer, "Closed");

    // The first frame enters Open, which raises the start channel only.
    fx.Frame();
    EXPECT_EQ(heard, std::vector<std::string>{"started"});
    fx.Frames(15); // Open played through and left
    EXPECT_EQ(heard, (std::vector<std::string>{"started", "finished"}));
    EXPECT_TRUE(object->activeSelf());
    // 28 frames in all. Closed began around frame 16 and lasts about 15 frames, so it is still in
    // its first pass; the five frames below take it past the end.
    fx.Frames(12);
    EXPECT_TRUE(object->activeSelf()); // Closed not yet played through
    fx.Frames(5);
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(SceneHelpersTest, TheLevelChangerShowsWhereRemoteConfigurationAllowsItForAGameWithLevels) {
    struct Case {
        const char* name;
        bool remoteOn, hasLevels;
        bool shown;
    };
    const Case cases[] = {{"switched on, with levels", true, true, true},
                          {"switched off", false, true, false},
                          {"a game without levels", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends the previous pass's run, so that the boot below starts with the configuration set
        // next.
        fx.Shutdown();
        // The switch is passed as the text "true" or "false", not as a JSON boolean.
        backend->SetRemoteConfig(nlohmann::ordered_json{{"enable_level_changer", c.remoteOn ? "true" : "false"}});
        BootReady();
        // The fetched values become active a moment after the first fetch has finished; the handler
        // reads the switch once it counts as answered.
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "Remote data loaded and ready"); }));
        Data::GameConfig::SetHasLevels(c.hasLevels);
        Helper::DisplayLevelManager::SetCurrentLevel(7);
        auto* container = engine::GameObject::Create("Level Changer");
        auto* label = engine::GameObject::CreateUI("Level")->AddComponent<engine::TextLabel>();
        auto* object = engine::GameObject::Create("Handler");
        // Off until the container and label are assigned, since the handler starts its work once
        // it is active.
        object->SetActive(false);
        auto* handler = object->AddComponent<LevelChangerHandler>();
        handler->levelChangerContainer = container;
        handler->levelDisplayText = label;
        object->SetActive(true);
        // This line shows that the handler has made its decision. Without the wait, the container
        // could be checked while still in its initial state.
        ASSERT_TRUE(RunUntil([&] { return fx.HasLine(engine::LogType::Log, "LevelChangerHandler: enabled?"); }, 400));
        EXPECT_EQ(container->activeSelf(), c.shown);
        if (!c.shown) continue;
        EXPECT_EQ(label->text(), "Level: 7");
        // The argument is a change and not a target: 7 with -2 gives 5, and the label must follow
        // in the same call.
        handler->ChangeLevel(-2);
        EXPECT_EQ(Helper::DisplayLevelManager::currentLevel(), 5);
        EXPECT_EQ(label->text(), "Level: 5");
    }
}

TEST_F(SceneHelpersTest, ParticleHitsAreCountedPerColliderAndReportedOncePerCollider) {
    BootWithScenes();
    auto* effect = engine::GameObject::Create("Sparks");
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    // Both flags are turned on: collisions themselves and the messages that report them.
    particles->collision.enabled = particles->collision.sendCollisionMessages = true;
    auto* listener = effect->AddComponent<ParticleKilledListener>();
    std::vector<std::pair<int, int>> told;
    listener->onParticleCollision += rt::Delegate<int, int>([&](int count, int id) { told.emplace_back(count, id); });
    auto* wall = engine::GameObject::Create("Wall");
    auto* left = wall->AddComponent<engine::BoxCollider2D>();
    auto* right = engine::GameObject::Create("Other Wall")->AddComponent<engine::BoxCollider2D>();

    // Four hits: two on left, one on right and one without a collider. They are sorted by the
    // collider in the hit and not by the object passed in, as right belongs to another object. The
    // hit without a collider is not counted.
    particles->SimulateCollision(wall, {{{}, {}, left}, {{}, {}, right}, {{}, {}, left}, {{}, {}, nullptr}});
    const int leftId = left->GetInstanceID(), rightId = right->GetInstanceID();
    std::vector<std::pair<int, int>> expected = {{2, leftId}, {1, rightId}};
    // Reports are expected in ascending order of instance ID. Which wall has the lower ID is not
    // assumed, so the expected list is sorted the same way.
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.second < b.second; });
    EXPECT_EQ(told, expected);

    told.clear();
    particles->SimulateCollision(wall); // one hit on the wall's own collider
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, leftId}}));

    // Neither this object nor the other carries a particle system.
    auto* stray = engine::GameObject::Create("Stray")->AddComponent<ParticleKilledListener>();
    // Called directly, since there is no particle system to send the message. The listener logs an
    // error instead of throwing.
    stray->OnParticleCollision(wall);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "Expected this script or other to have a particle system, but neither did"));
}

} // namespace
