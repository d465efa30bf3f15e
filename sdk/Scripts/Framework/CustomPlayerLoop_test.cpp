/*
 * Exercises the custom player loop at three levels: edits of a loop value held in a local
 * variable, the loop the engine installs at boot, and the listeners called from inserted systems.
 * Loops are flattened to "Phase/System" lines and compared with the default loop, so a test states
 * what was taken out or put in. Boot tests write the JSON config before starting the fixture,
 * because the config decides which loop gets installed. Listener tests collect calls with frame
 * numbers in a shared vector, whose order proves when and in what sequence callbacks ran.
 */
#include "sdk/Scripts/Framework/CustomPlayerLoop.h"

#include "engine/Time.h"
#include "engine/testing/EngineFixture.h"
#include "sdk/Scripts/DeepLinking/AppRedirect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace VantorSDK::Scripts;
using namespace VantorSDK::Scripts::Framework;
using Config::CustomPlayerLoopConfig;
using engine::LogType;
using engine::PlayerLoop;
using engine::PlayerLoopSystem;
namespace P = engine::PlayerLoopPhases;

namespace {

using Lines = std::vector<std::string>;

Lines Describe(const PlayerLoopSystem& loop) { return PlayerLoop::Describe(loop); }

// Lines of a that b does not have, in a's order.
Lines Minus(const Lines& a, const Lines& b) {
    // Membership is tested through a set, so repeated lines in a are kept and a mere change of
    // order gives an empty result. Tests that care about position therefore look at a phase's
    // children separately.
    Lines out;
    std::set<std::string> other(b.begin(), b.end());
    for (const auto& line : a)
        if (!other.count(line)) out.push_back(line);
    return out;
}

// The children of one phase, by name.
Lines PhaseOf(const Lines& lines, const std::string& phase) {
    // The match is anchored at the start and includes the slash, so a phase cannot match a longer
    // name that begins with it. For "FixedUpdate", the line "FixedUpdate/ClothFixedUpdate" yields
    // "ClothFixedUpdate".
    Lines out;
    for (const auto& line : lines)
        if (line.rfind(phase + "/", 0) == 0) out.push_back(line.substr(phase.size() + 1));
    return out;
}

// Sets no switch at all, so the config keeps its default values. The tests that boot with it
// expect all removals and all insertions to take place.
const std::string kAllOn = R"({"$type": "VantorSDK.Scripts.Config.CustomPlayerLoopConfig"})";

class CustomPlayerLoopTest : public engine::testing::EngineTest {
protected:
    // A config with every switch off but the one a case turns on (and the custom loop enabled).
    CustomPlayerLoopConfig* Only(bool CustomPlayerLoopConfig::*flag) {
        // Switches are cleared first and the chosen one set afterwards, since the loop would
        // otherwise wipe it. A null flag leaves just the master switch on, which gives the case
        // that must change nothing.
        auto* config = engine::ScriptableObject::CreateInstance<CustomPlayerLoopConfig>();
        for (bool CustomPlayerLoopConfig::*f : kSwitches) config->*f = false;
        config->enableCustomPlayerLoop = true;
        if (flag) config->*flag = true;
        return config;
    }
    // The master switch is deliberately absent here because Only sets it by itself. A switch
    // missing from this table would keep its default value and could leak its edits into another
    // switch's case.
    static constexpr bool CustomPlayerLoopConfig::*kSwitches[] = {
        &CustomPlayerLoopConfig::insertVantorEarlyAndLateUpdate, &CustomPlayerLoopConfig::insertEarlyAndLateFixedUpdate,
        &CustomPlayerLoopConfig::remove3DPhysics,                &CustomPlayerLoopConfig::removeXrSystems,
        &CustomPlayerLoopConfig::removeArSystems,                &CustomPlayerLoopConfig::removeKinectSystems,
        &CustomPlayerLoopConfig::removeAiSystems,                &CustomPlayerLoopConfig::removeWindSystems,
        &CustomPlayerLoopConfig::removeSkinnedMeshSystems,       &CustomPlayerLoopConfig::removeEnlightenSystems,
        &CustomPlayerLoopConfig::removeLightProbeUpdate,
    };
    Lines Installed() const { return Describe(PlayerLoop::GetCurrentPlayerLoop()); }
    Lines Default() const { return Describe(PlayerLoop::GetDefaultPlayerLoop()); }
};

// Each case edits its own copy of the default loop and never installs it, so cases cannot
// influence one another. The expected lists are compared in order, so they must name the systems
// in the order of the default loop.
TEST_F(CustomPlayerLoopTest, EachSwitchTrimsItsOwnSystems) {
    fx.Boot();
    struct Case {
        const char* name;
        bool CustomPlayerLoopConfig::*flag;
        Lines removed;
        Lines inserted;
    };
    const std::vector<Case> cases = {
        {"nothing but enabled", nullptr, {}, {}},
        {"3D physics", &CustomPlayerLoopConfig::remove3DPhysics,
         {"FixedUpdate/Physics3DFixedUpdate", "FixedUpdate/ClothFixedUpdate", "PreUpdate/Physics3DUpdate",
          "PostLateUpdate/SkinnedClothBegin", "PostLateUpdate/SkinnedClothFinish"},
         {}},
        {"XR", &CustomPlayerLoopConfig::removeXrSystems,
         {"Initialization/XREarlyUpdate", "EarlyUpdate/XRUpdate", "FixedUpdate/XRFixedUpdate",
          "PostLateUpdate/XRPostLateUpdate", "PostLateUpdate/XRPreEndOfFrame"},
         {}},
        {"AR", &CustomPlayerLoopConfig::removeArSystems, {"EarlyUpdate/ARCoreUpdate"}, {}},
        {"Kinect", &CustomPlayerLoopConfig::removeKinectSystems, {"EarlyUpdate/KinectUpdate"}, {}},
        {"AI", &CustomPlayerLoopConfig::removeAiSystems, {"PreUpdate/AIUpdate", "PreLateUpdate/AIUpdateAfterScripts"}, {}},
        {"wind", &CustomPlayerLoopConfig::removeWindSystems, {"PreUpdate/WindUpdate"}, {}},
        {"skinned meshes", &CustomPlayerLoopConfig::removeSkinnedMeshSystems, {"PostLateUpdate/SkinnedMeshesUpdate"}, {}},
        {"Enlighten", &CustomPlayerLoopConfig::removeEnlightenSystems, {"PostLateUpdate/EnlightenRuntimeUpdate"}, {}},
        {"light probes", &CustomPlayerLoopConfig::removeLightProbeUpdate, {"PostLateUpdate/LightProbeProxyVolumesUpdate"}, {}},
        {"early and late update", &CustomPlayerLoopConfig::insertVantorEarlyAndLateUpdate, {},
         {"PreUpdate/VantorEarlyUpdate", "PostLateUpdate/VantorLateUpdate"}},
        {"fixed step", &CustomPlayerLoopConfig::insertEarlyAndLateFixedUpdate, {},
         {"FixedUpdate/VantorEarlyFixedUpdate", "FixedUpdate/VantorLateFixedUpdate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* config = Only(c.flag);
        PlayerLoopSystem loop = PlayerLoop::GetDefaultPlayerLoop();
        CustomPlayerLoop::InstallCustomVantorTiming(loop, *config);
        CustomPlayerLoop::RemoveUnusedSystems(loop, *config);
        // The two differences run in opposite directions: default minus edited gives the removals,
        // edited minus default the insertions. For wind that is one removed line and an empty
        // insertion list, so a switch that touched a foreign system would fail here.
        EXPECT_EQ(Minus(Default(), Describe(loop)), c.removed);
        EXPECT_EQ(Minus(Describe(loop), Default()), c.inserted);

        // Without the master switch nothing changes, whatever the others say.
        config->enableCustomPlayerLoop = false;
        PlayerLoopSystem untouched = PlayerLoop::GetDefaultPlayerLoop();
        CustomPlayerLoop::InstallCustomVantorTiming(untouched, *config);
        CustomPlayerLoop::RemoveUnusedSystems(untouched, *config);
        EXPECT_EQ(Describe(untouched), Default());
    }
}

TEST_F(CustomPlayerLoopTest, WithEverySwitchOnTheSdkSystemsSitAtTheirPlaces) {
    // The asset has to exist before Boot, which reads it while installing the loop.
    fx.WriteResource("Player Loop Config.json", kAllOn);
    fx.Boot();
    EXPECT_TRUE(CustomPlayerLoop::HasCustomUpdate());
    EXPECT_TRUE(CustomPlayerLoop::HasCustomFixedUpdate());
    EXPECT_TRUE(CustomPlayerLoop::HasCustomVantorTiming());
    Lines installed = Installed();
    // The totals are the sums of the single-switch cases above: 5 for 3D physics, 5 for XR, 2 for
    // AI and 1 each for AR, Kinect, wind, skinned meshes, Enlighten and light probes make 18. The
    // two insertion switches add 2 systems each, which makes 4. A new switch or system changes
    // these numbers.
    EXPECT_EQ(Minus(Default(), installed).size(), 18u);
    EXPECT_EQ(Minus(installed, Default()).size(), 4u);
    EXPECT_EQ(PhaseOf(installed, "PreUpdate").back(), "VantorEarlyUpdate");
    EXPECT_EQ(PhaseOf(installed, "PostLateUpdate").front(), "VantorLateUpdate");
    Lines fixed = PhaseOf(installed, "FixedUpdate");
    // Gives a system's index within the phase, or fixed.size() when it is absent. Adding 1 and
    // comparing with the neighbour's index demands direct adjacency, not just the right order; an
    // absent inserted system would give size() + 1, which no index can equal.
    auto at = [&](const char* name) { return std::find(fixed.begin(), fixed.end(), name) - fixed.begin(); };
    EXPECT_EQ(at("VantorEarlyFixedUpdate") + 1, at("InputFixedUpdate"));
    EXPECT_EQ(at("VantorLateFixedUpdate") + 1, at("DelayedScriptsFixedRate"));
    // The frame still runs: scripts, routines and time go on.
    EXPECT_TRUE(fx.Frame());
    // Boot itself counts no frame, so the first Frame call brings the counter to 1. The listener
    // tests rely on the same numbering.
    EXPECT_EQ(engine::Time::frameCount(), 1);
}

// A missing asset and a disabled one must end in the same state, the default loop without listener
// support, and differ just in the log line and its severity. The disabled asset also turns on a
// removal, to show that the master switch outranks it.
TEST_F(CustomPlayerLoopTest, WithoutAnEnabledAssetTheDefaultLoopStays) {
    struct Case {
        const char* name;
        const char* asset; // null: none
        LogType type;
        const char* line;
    };
    for (const Case& c :
         {Case{"no asset", nullptr, LogType::Log, "CustomPlayerLoopConfig not found, using default player loop."},
          Case{"disabled", R"({"enableCustomPlayerLoop": false, "removeWindSystems": true})", LogType::Warning,
               "CustomPlayerLoopConfig found, but it is disabled. Using default player loop"}}) {
        SCOPED_TRACE(c.name);
        if (c.asset)
            fx.WriteResource("Player Loop Config.json", c.asset);
        else
            std::filesystem::remove(fx.ResourcesPath() / "Player Loop Config.json");
        fx.Restart();
        EXPECT_FALSE(CustomPlayerLoop::HasCustomVantorTiming());
        size_t lines = 0;
        // Adds 1 for each exact match, so the check below fails both when the message is missing
        // and when it is logged twice.
        for (const auto& line : fx.Messages(c.type)) lines += line == c.line;
        EXPECT_EQ(lines, 1u);
        EXPECT_EQ(Installed(), Default());
        fx.ClearLines();
        try {
            // A null listener is passed, yet the expected error is about the missing delegate. The
            // check for an installed early update system therefore has to come before any look at
            // the argument.
            CustomPlayerLoop::AddEarlyUpdateListener(nullptr);
            FAIL() << "accepted";
        } catch (const rt::InvalidOperationException& e) {
            EXPECT_EQ(e.Message(), "no early update delegate assigned");
        }
    }
}

TEST_F(CustomPlayerLoopTest, OnlyRemovalsInsertNothing) {
    // Turns off both insertions and leaves the removals at their defaults, so the count stays at
    // 18 while nothing new appears. Neither update nor fixed-update support may be reported in
    // that state.
    fx.WriteResource("Player Loop Config.json",
                     R"({"insertVantorEarlyAndLateUpdate": false, "insertEarlyAndLateFixedUpdate": false})");
    fx.Boot();
    EXPECT_FALSE(CustomPlayerLoop::HasCustomUpdate());
    EXPECT_FALSE(CustomPlayerLoop::HasCustomFixedUpdate());
    EXPECT_EQ(Minus(Default(), Installed()).size(), 18u);
    EXPECT_TRUE(Minus(Installed(), Default()).empty());
}

TEST_F(CustomPlayerLoopTest, TheRootContainerCreatesTheServiceAfterAppRedirectAndASecondOneLeavesTheLoopAlone) {
    fx.WriteResource("Player Loop Config.json", kAllOn);
    fx.Boot();
    // The list is rebuilt before it is read, so the order checked below comes from the current
    // registrations. The comparison is exact: an additional linked service or a swapped pair fails
    // it.
    General::RootSingleton::RebuildLinkedSingletonList();
    const auto& links = General::RootSingleton::LinkedSingletonList().at(typeid(General::RootSingleton));
    std::vector<std::string> names;
    for (const auto& link : links) names.push_back(link.name);
    EXPECT_EQ(names, (std::vector<std::string>{"VantorSDK.Scripts.DeepLinking.AppRedirect",
                                               "VantorSDK.Scripts.Framework.CustomPlayerLoop"}));

    // The boot's start-up hooks created the root container; its first children are the two linked services.
    auto* root = General::RootSingleton::Instance();
    ASSERT_TRUE(CustomPlayerLoop::IsCreated());
    // A fatal assertion, because the next lines index children 0 and 1 and would otherwise run
    // past the end.
    ASSERT_GE(root->transform()->childCount(), 2);
    EXPECT_EQ(root->transform()->GetChild(0)->name(), "VantorSDK.Scripts.DeepLinking.AppRedirect (Singleton)");
    EXPECT_EQ(root->transform()->GetChild(1)->name(), "VantorSDK.Scripts.Framework.CustomPlayerLoop (Singleton)");
    // Captured before the reset below, as the installed loop is about to be overwritten.
    Lines trimmed = Installed();

    // Puts the default loop back so that an installation by the second component would be visible.
    // With the trimmed loop still in place, a repeated installation would look the same as none.
    engine::PlayerLoop::SetPlayerLoop(engine::PlayerLoop::GetDefaultPlayerLoop());
    auto* second = engine::GameObject::Create("Another loop")->AddComponent<CustomPlayerLoop>();
    EXPECT_TRUE(second->IsDuplicate());
    EXPECT_EQ(Installed(), Default()); // the duplicate did not rewrite it
    fx.Frame();
    EXPECT_TRUE(CustomPlayerLoop::IsCreated());
    // Guards the test's own meaning: if the trimmed loop equalled the default, the duplicate check
    // above would pass whatever the duplicate did.
    EXPECT_NE(trimmed, Default());
}

TEST_F(CustomPlayerLoopTest, TreeEditsReportWhatTheyCannotDo) {
    fx.Boot();
    // A small hand-built tree makes the failures reachable: FixedUpdate holds a single system,
    // PreUpdate has no child list and PostLateUpdate does not exist. The phase is filled before
    // push_back, which stores a copy that later changes to the local variable would not reach.
    PlayerLoopSystem root;
    root.subSystemList = std::vector<PlayerLoopSystem>{};
    auto fixed = PlayerLoopSystem::Of<P::FixedUpdate>();
    fixed.subSystemList = std::vector<PlayerLoopSystem>{PlayerLoopSystem::Of<P::FixedUpdate::ScriptFixedUpdate>()};
    root.subSystemList->push_back(fixed);
    root.subSystemList->push_back(PlayerLoopSystem::Of<P::PreUpdate>()); // a phase without a child list

    auto early = VantorEarlyFixedUpdate::GetSystem();
    try {
        // The phase exists but the system to insert next to does not. That is an error with both
        // names in the message, unlike a missing phase, which returns false further down.
        CustomPlayerLoop::InsertSystem<P::FixedUpdate, P::FixedUpdate::InputFixedUpdate>(root, early,
                                                                                        IndexLocation::JustBeforeSpecified);
        FAIL() << "inserted";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(),
                  "Could not find engine.PlayerLoopPhases.FixedUpdate.InputFixedUpdate in engine.PlayerLoopPhases.FixedUpdate");
    }
    try {
        CustomPlayerLoop::RemoveSystem<P::PreUpdate, P::PreUpdate::WindUpdate>(root);
        FAIL() << "removed";
    } catch (const rt::InvalidOperationException& e) {
        EXPECT_EQ(e.Message(), "engine.PlayerLoopPhases.PreUpdate has no subsystems");
    }
    try {
        // The target system is present this time, so the call gets as far as the location and the
        // value 7 is what it rejects.
        CustomPlayerLoop::InsertSystem<P::FixedUpdate, P::FixedUpdate::ScriptFixedUpdate>(root, early,
                                                                                         static_cast<IndexLocation>(7));
        FAIL() << "inserted";
    } catch (const rt::ArgumentOutOfRangeException& e) {
        EXPECT_EQ(e.ParamName(), "location");
    }
    Lines before = Describe(root);
    // Nothing to remove, no such phase, a name that matches nothing: no change, no error.
    EXPECT_TRUE((CustomPlayerLoop::RemoveSystem<P::FixedUpdate, P::FixedUpdate::XRFixedUpdate>(root)));
    EXPECT_FALSE((CustomPlayerLoop::RemoveSystem<P::PostLateUpdate, P::PostLateUpdate::XRPreEndOfFrame>(root)));
    EXPECT_FALSE((CustomPlayerLoop::InsertSystem<P::PostLateUpdate, P::PostLateUpdate::SceneLoads>(root, early, IndexLocation::Last)));
    EXPECT_FALSE(CustomPlayerLoop::RemoveSystemByTypeName<P::FixedUpdate>(root, "ClothFixedUpdate"));
    EXPECT_FALSE(CustomPlayerLoop::RemoveSystemByTypeName<P::PreUpdate>(root, "WindUpdate"));
    EXPECT_EQ(Describe(root), before);

    // After, before and the two ends.
    auto late = VantorLateFixedUpdate::GetSystem();
    // The list grows from {Script} to {Script, Late}, then {Early, Script, Late}, and First and
    // Last add the outer two. The exact comparison at the end also shows that the failed
    // insertions above left nothing behind.
    EXPECT_TRUE((CustomPlayerLoop::InsertSystem<P::FixedUpdate, P::FixedUpdate::ScriptFixedUpdate>(root, late, IndexLocation::JustAfterSpecified)));
    EXPECT_TRUE((CustomPlayerLoop::InsertSystem<P::FixedUpdate, P::FixedUpdate::ScriptFixedUpdate>(root, early, IndexLocation::JustBeforeSpecified)));
    auto first = VantorEarlyUpdate::GetSystem();
    auto last = VantorLateUpdate::GetSystem();
    EXPECT_TRUE((CustomPlayerLoop::InsertSystem<P::FixedUpdate, P::FixedUpdate::ScriptFixedUpdate>(root, first, IndexLocation::First)));
    EXPECT_TRUE((CustomPlayerLoop::InsertSystem<P::FixedUpdate, P::FixedUpdate::ScriptFixedUpdate>(root, last, IndexLocation::Last)));
    EXPECT_EQ(PhaseOf(Describe(root), "FixedUpdate"),
              (Lines{"VantorEarlyUpdate", "VantorEarlyFixedUpdate", "ScriptFixedUpdate", "VantorLateFixedUpdate", "VantorLateUpdate"}));
    EXPECT_TRUE(CustomPlayerLoop::RemoveSystemByTypeName<P::FixedUpdate>(root, "VantorLateUpdate"));
}

// Records its calls with the frame they came in.
struct Recorder : ICustomEarlyUpdateListener, ICustomLateUpdateListener, IEarlyFixedUpdateListener, ILateFixedUpdateListener {
    std::string name;
    // Not owned, and it must be set before the first callback because Note dereferences it without
    // a check.
    std::vector<std::string>* calls = nullptr;
    // Builds entries such as "a early 3": recorder, kind of call, frame number.
    void Note(const char* what) { calls->push_back(name + " " + what + " " + std::to_string(engine::Time::frameCount())); }
    void CustomEarlyUpdate() override { Note("early"); }
    void CustomLateUpdate() override { Note("late"); }
    void CustomEarlyFixedUpdate() override { Note("early-fixed"); }
    void CustomLateFixedUpdate() override { Note("late-fixed"); }
};

// Adds a pair from inside one frame's Update.
class PairAdder : public engine::Component {
public:
    std::function<void()> onUpdate;
    void Update() override {
        // The callback is swapped out for null before it runs, so it fires in one frame only, and
        // a callback that sets onUpdate again is not overwritten afterwards.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};

class CustomPlayerLoopListenerTest : public CustomPlayerLoopTest {
protected:
    void SetUp() override {
        fx.WriteResource("Player Loop Config.json", kAllOn);
        fx.Boot();
        ASSERT_TRUE(CustomPlayerLoop::HasCustomVantorTiming());
        a.name = "a";
        b.name = "b";
        // Both recorders write into one vector, which makes the order of calls between them
        // visible.
        a.calls = b.calls = &calls;
    }
    Recorder a, b;
    std::vector<std::string> calls;
};

TEST_F(CustomPlayerLoopListenerTest, APairAddedDuringAFrameStartsInTheNextOne) {
    fx.Frame(); // frame 1
    auto* adder = engine::GameObject::Create("Adder")->AddComponent<PairAdder>();
    // By the time Update runs in frame 2, that frame's early update has passed. Starting the pair
    // at once would give a late call without its early one, so the first entries must carry frame
    // 3.
    adder->onUpdate = [this] { CustomPlayerLoop::AddPairedUpdateListener(&a, &a); };
    fx.Frames(3); // frames 2 (the pair is added), 3 and 4
    EXPECT_EQ(calls, (std::vector<std::string>{"a early 3", "a late 3", "a early 4", "a late 4"}));
}

TEST_F(CustomPlayerLoopListenerTest, ListenersAreCalledLastFirstAndRemovedOneAtATime) {
    CustomPlayerLoop::AddEarlyUpdateListener(&a);
    CustomPlayerLoop::AddEarlyUpdateListener(&b);
    CustomPlayerLoop::AddEarlyUpdateListener(&a); // twice: called twice
    // Called directly, without running a frame, hence the frame number 0 in the entries.
    CustomPlayerLoop::PlayerLoopEarlyUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"a early 0", "b early 0", "a early 0"}));
    calls.clear();
    // The list a, b, a becomes b, a, which called from the end gives a and then b. Dropping the
    // last occurrence instead would leave a, b and produce b first, so the second expectation
    // tells the two apart.
    CustomPlayerLoop::RemoveEarlyUpdateListener(&a); // the first occurrence
    CustomPlayerLoop::PlayerLoopEarlyUpdate();
    EXPECT_EQ(calls, (std::vector<std::string>{"a early 0", "b early 0"}));
}

TEST_F(CustomPlayerLoopListenerTest, RemovingAWaitingPairsMemberDropsThePair) {
    CustomPlayerLoop::AddPairedUpdateListener(&a, &a);
    CustomPlayerLoop::AddPairedUpdateListener(&b, &b);
    // Only the early half is removed, but the late half must go with it, or a would receive late
    // calls without early ones. The pair of b stays in the waiting list.
    CustomPlayerLoop::RemoveEarlyUpdateListener(&a);
    ASSERT_EQ(CustomPlayerLoop::PairedUpdateListeners->size(), 1u);
    fx.Frames(2);
    for (const auto& call : calls) EXPECT_EQ(call.rfind("b ", 0), 0u) << call;
    // The loop above passes on an empty vector, so this makes sure b was really called.
    EXPECT_FALSE(calls.empty());

    // Null members are refused, the early one first.
    try {
        CustomPlayerLoop::AddPairedUpdateListener(nullptr, nullptr);
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "customEarlyUpdateListener");
    }
    try {
        CustomPlayerLoop::AddPairedFixedUpdateListener(&a, nullptr);
        FAIL();
    } catch (const rt::ArgumentNullException& e) {
        EXPECT_EQ(e.ParamName(), "lateFixedUpdateListener");
    }
}

TEST_F(CustomPlayerLoopListenerTest, FixedStepPairsRunEarlyThenLateInEveryFixedStep) {
    CustomPlayerLoop::AddPairedFixedUpdateListener(&a, &a);
    fx.Frames(30);
    // The number of fixed steps per frame is not assumed, so the test asks for more than two full
    // pairs and then checks the alternation. The frame number is cut off at the last space before
    // comparing.
    ASSERT_GT(calls.size(), 4u);
    for (size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i].substr(0, calls[i].rfind(' ')), i % 2 == 0 ? "a early-fixed" : "a late-fixed") << i;
}

TEST(CustomPlayerLoopWithoutFixedSystemsTest, AFixedPairWaitsForEver) {
    engine::testing::EngineFixture fx;
    fx.WriteResource("Player Loop Config.json", R"({"insertEarlyAndLateFixedUpdate": false})");
    fx.Boot();
    Recorder a;
    std::vector<std::string> calls;
    a.calls = &calls;
    EXPECT_TRUE(CustomPlayerLoop::HasCustomUpdate());
    EXPECT_FALSE(CustomPlayerLoop::HasCustomFixedUpdate());
    // Adding a pair merely queues it and succeeds without the fixed systems, while adding a single
    // listener throws. With no system to take the pair over, it is still waiting after 30 frames.
    CustomPlayerLoop::AddPairedFixedUpdateListener(&a, &a);
    EXPECT_THROW(CustomPlayerLoop::AddLateFixedUpdateListener(&a), rt::InvalidOperationException);
    fx.Frames(30);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(CustomPlayerLoop::PairedFixedUpdateListeners->size(), 1u);
}

} // namespace
