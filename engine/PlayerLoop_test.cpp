/*
 * Treats the frame loop as an editable tree of systems. A test boots the fixture and takes a copy
 * of the default tree; the two editing tests change that copy, install it with SetPlayerLoop and
 * then run frames. What ran is seen through file-level counters, written by a small component and
 * by lambdas placed in the tree. Because the tests share those counters, a test sets what it reads
 * back to its starting value first.
 */
#include "engine/PlayerLoop.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/testing/EngineFixture.h"
#include "runtime/Exceptions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using namespace engine::PlayerLoopPhases;
using engine::testing::EngineFixture;

namespace {

struct CustomSystem {};

// Outlives a single test, so a test that counts updates sets it to zero before its first frame.
int g_updates = 0;
std::vector<std::string> g_order;

class Counter : public Component {
public:
    void Update() override {
        ++g_updates;
        g_order.push_back("Update");
    }
};

// Searches depth first, the node itself before its children, and returns a pointer into the given
// tree so the caller can edit in place. A node with a null type is passed over but its children
// are still searched. The pointer holds only while the child lists above it are not resized or
// replaced.
PlayerLoopSystem* FindMutable(PlayerLoopSystem& root, const std::type_info& type) {
    if (root.type && *root.type == type) return &root;
    if (root.subSystemList)
        for (auto& child : *root.subSystemList)
            if (auto* found = FindMutable(child, type)) return found;
    return nullptr;
}

TEST(EnginePlayerLoopTest, TheDefaultTreeHasThePhasesAndEverySystemThatCodeTrimsOrAnchorsOn) {
    EngineFixture fx;
    fx.Boot();
    auto loop = PlayerLoop::GetDefaultPlayerLoop();
    auto lines = PlayerLoop::Describe(loop);
    // Each line is a whole "phase/system" path and must match exactly, so a system that moved to
    // another phase fails here just like one that is gone.
    for (const char* expected :
         {"Initialization/XREarlyUpdate", "EarlyUpdate/XRUpdate", "EarlyUpdate/ARCoreUpdate", "EarlyUpdate/KinectUpdate",
          "FixedUpdate/Physics3DFixedUpdate", "FixedUpdate/ClothFixedUpdate", "FixedUpdate/XRFixedUpdate",
          "FixedUpdate/InputFixedUpdate", "FixedUpdate/DelayedScriptsFixedRate", "PreUpdate/Physics3DUpdate",
          "PreUpdate/AIUpdate", "PreUpdate/WindUpdate", "PreUpdate/VideoUpdate", "PreLateUpdate/AIUpdateAfterScripts",
          "PostLateUpdate/FrameStartedNotification", "PostLateUpdate/SkinnedClothBegin",
          "PostLateUpdate/SkinnedClothFinish", "PostLateUpdate/SkinnedMeshesUpdate",
          "PostLateUpdate/EnlightenRuntimeUpdate", "PostLateUpdate/LightProbeProxyVolumesUpdate",
          "PostLateUpdate/XRPostLateUpdate", "PostLateUpdate/XRPreEndOfFrame", "Update/ScriptUpdate",
          "Update/MainThreadQueue"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << expected;
    // Leaf systems have no child list; phases have one.
    ASSERT_NE(PlayerLoop::Find<PreUpdate>(loop), nullptr);
    EXPECT_TRUE(PlayerLoop::Find<PreUpdate>(loop)->subSystemList.has_value());
    // The list is optional: no value marks a leaf, which is different from a phase whose list
    // happens to be empty.
    EXPECT_FALSE(PlayerLoop::Find<PreUpdate::WindUpdate>(loop)->subSystemList.has_value());
    EXPECT_EQ(PlayerLoop::Find<FixedUpdate::ClothFixedUpdate>(loop)->TypeName(), "ClothFixedUpdate");
}

TEST(EnginePlayerLoopTest, AnEditedTreeRoundTripsAndEachFrameWalksTheInstalledOne) {
    EngineFixture fx;
    fx.Boot();
    g_updates = 0;
    g_order.clear();
    GameObject::Create("a")->AddComponent<Counter>();
    auto defaultLines = PlayerLoop::Describe(PlayerLoop::GetDefaultPlayerLoop());
    // Until a tree is installed, the current one has the same shape as the default.
    EXPECT_EQ(PlayerLoop::Describe(PlayerLoop::GetCurrentPlayerLoop()), defaultLines);

    // Insert a system at the end of pre-update and remove the wind system, as a trimming service would.
    auto loop = PlayerLoop::GetDefaultPlayerLoop();
    auto* pre = FindMutable(loop, typeid(PreUpdate));
    ASSERT_NE(pre, nullptr);
    int customRuns = 0;
    // The edit is made on a copy of the child list and takes effect in the tree when it is
    // assigned back below.
    auto children = *pre->subSystemList;
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](const PlayerLoopSystem& s) { return s.Is<PreUpdate::WindUpdate>(); }),
                   children.end());
    // The lambda holds customRuns by reference, so frames may run with this tree only while that
    // local is alive.
    children.push_back(PlayerLoopSystem::Of<CustomSystem>([&] {
        ++customRuns;
        g_order.push_back("Custom");
    }));
    pre->subSystemList = children;
    PlayerLoop::SetPlayerLoop(loop);

    auto current = PlayerLoop::GetCurrentPlayerLoop();
    EXPECT_EQ(PlayerLoop::Describe(current), PlayerLoop::Describe(loop));
    EXPECT_EQ(PlayerLoop::Find<PreUpdate::WindUpdate>(current), nullptr);
    EXPECT_NE(PlayerLoop::Find<CustomSystem>(current), nullptr);
    // The default copy is fresh, untouched by the edit.
    EXPECT_EQ(PlayerLoop::Describe(PlayerLoop::GetDefaultPlayerLoop()), defaultLines);

    fx.Frames(2);
    EXPECT_EQ(customRuns, 2);
    // The custom system sits in pre-update, ahead of the script update, so each of the two frames
    // adds "Custom" and then "Update".
    EXPECT_EQ(g_order, (std::vector<std::string>{"Custom", "Update", "Custom", "Update"}));

    // Removing the script update system stops Update.
    auto noScripts = PlayerLoop::GetDefaultPlayerLoop();
    auto* update = FindMutable(noScripts, typeid(engine::PlayerLoopPhases::Update));
    // Erases directly in the child list of noScripts. That tree is a fresh default copy, so
    // installing it also drops the custom system.
    std::erase_if(*update->subSystemList, [](const PlayerLoopSystem& s) { return s.Is<Update::ScriptUpdate>(); });
    PlayerLoop::SetPlayerLoop(noScripts);
    fx.Frame();
    // Still 2 from the two earlier frames; a script update in the third frame would have made it
    // 3.
    EXPECT_EQ(g_updates, 2);
}

TEST(EnginePlayerLoopTest, AFailingSystemIsLoggedAndTheFrameGoesOn) {
    EngineFixture fx;
    fx.Boot();
    g_updates = 0;
    GameObject::Create("a")->AddComponent<Counter>();
    auto loop = PlayerLoop::GetDefaultPlayerLoop();
    // The throwing system comes before the script update, so a count of 1 after the frame shows
    // that later systems ran in spite of the exception.
    FindMutable(loop, typeid(PreUpdate))->subSystemList->push_back(
        PlayerLoopSystem::Of<CustomSystem>([] { throw rt::InvalidOperationException("system failed"); }));
    PlayerLoop::SetPlayerLoop(loop);
    fx.Frame();
    EXPECT_EQ(g_updates, 1);
    EXPECT_TRUE(fx.HasLine(LogType::Exception, "system failed"));
}

} // namespace
