/*
 * Runs the cheat entry points, the cheat button, the performance monitor switch and the crash
 * tester in a booted engine, and checks what they log and what they leave alone. Time moves by
 * stepping frames through the fixture, so a delay is tested by stepping to just before its end and
 * then past it. Outcomes are read from captured log lines, player preferences, recorded backend
 * calls and object state. Each test boots before it creates objects.
 */
#include "sdk/Scripts/Helper/Cheats/LevelCompleteCheatButton.h"
#include "sdk/Scripts/Helper/Cheats/VantorSdkCheats.h"
#include "sdk/Scripts/Helper/Components/CrashTester.h"
#include "sdk/Scripts/Helper/Components/OpenGraphyInTestScenarios.h"
#include "sdk/Scripts/Data/UserDataManager.h"

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "platform/perfmonitor/PerformanceMonitor.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/FirebaseScripts/BackendTestFixture.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <gtest/gtest.h>

namespace VantorSDK::Scripts::Helper {
namespace {

using Cheats::LevelCompleteCheatButton;
using Cheats::VantorSdkCheats;
using FirebaseScripts::backendtest::BackendTestFixture;

class DeveloperAidsTest : public BackendTestFixture {};

TEST_F(DeveloperAidsTest, TheCheatsOnlySayTheyAreOffAndTouchNothing) {
    auto* manager = BootReady();
    SignIn(manager);
    ASSERT_TRUE(RunUntil([] { return Data::UserDataManager::Instance()->IsSignedIn(); }));
    // The fallbacks "none" and -1 stand for a missing key, so a key that is absent now and written
    // by a cheat would show up as a difference below.
    const auto points = engine::PlayerPrefs::GetString("CurrentPoints", "none");
    const auto level = engine::PlayerPrefs::GetInt("OpenLevel", -1);
    const auto errors = fx.CountLines(engine::LogType::Error);
    // Both cheats run while this list is built, before the first check. Their tasks must already
    // be complete, since no frame is stepped in between.
    for (auto task : {VantorSdkCheats::RewardUserWithLevelComplete({}, 3),
                      VantorSdkCheats::RewardUserWithFakeLevelComplete({}, 2, 1, 500, 1, 2, 5, 40, 2.0f)}) {
        EXPECT_TRUE(task.IsCompletedSuccessfully());
    }
    // One error line per call, so two calls raise the count by exactly two. An unrelated error
    // logged in between would fail this as well.
    EXPECT_EQ(fx.CountLines(engine::LogType::Error), errors + 2);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "not enabled for prod builds"));
    // Gives a call that was queued rather than sent at once the chance to show up before the list
    // is read.
    fx.Frames(5);
    // No reward reached the backend (the sign-in's own calls may still be on their way).
    for (const auto& call : backend->Calls())
        for (const char* reward : {"vantorsdk-levelComplete", "vantorsdk-questComplete", "vantorsdk-redeemStreakPoints"})
            EXPECT_NE(call.FunctionName, reward);
    EXPECT_EQ(engine::PlayerPrefs::GetString("CurrentPoints", "none"), points);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OpenLevel", -1), level);
    EXPECT_NO_THROW(VantorSdkCheats::ThrowIfNotPlaying());
    // The manager may notice the sign-out some frames later, so the next check waits for its flag
    // instead of assuming it.
    manager->GetAuth()->SignOut();
    ASSERT_TRUE(RunUntil([] { return !Data::UserDataManager::Instance()->IsSignedIn(); }));
    // EXPECT_THROW looks only at the type. The inner catch compares the message and rethrows, so
    // that both are checked on one call.
    EXPECT_THROW(
        {
            try {
                VantorSdkCheats::ThrowIfNotPlaying();
            } catch (const rt::InvalidOperationException& e) {
                EXPECT_STREQ(e.what(), "user isn't signed in, so can't cheat right now. Sorry cheater");
                throw;
            }
        },
        rt::InvalidOperationException);
    // After quitting, the player is still signed out, but the play check comes first in
    // ThrowIfNotPlaying and decides which exception is raised.
    fx.Quit();
    fx.Frame();
    EXPECT_THROW(VantorSdkCheats::ThrowIfNotPlaying(), rt::Exception);
}

TEST_F(DeveloperAidsTest, TheCheatButtonLeavesAtStartAndAPressOnlyPausesItsButtons) {
    Boot();
    auto* other = engine::GameObject::CreateUI("Other Button")->AddComponent<engine::Button>();
    auto* object = engine::GameObject::CreateUI("Cheat Button");
    auto* cheat = object->AddComponent<LevelCompleteCheatButton>();
    // The empty second reference makes the button loop pass over an entry that points to nothing.
    cheat->buttonsToDisable = {engine::Ref<engine::Button>(other), {}};
    fx.Frame();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "LevelCompleteCheat not enabled for prod builds"));
    // The cheat's own object is already inactive here, and the press must still run to its end.
    cheat->OnPressed();
    EXPECT_FALSE(other->interactable());
    // 0.9 s is inside the 1000 ms wait, so the other button must still be off. The further 0.2 s
    // allowed below reaches 1.1 s, just past it.
    fx.Frames(engine::testing::FramesFor(0.9));
    EXPECT_FALSE(other->interactable());
    EXPECT_FALSE(fx.HasLine(engine::LogType::Error, "only available in staging builds"));
    ASSERT_TRUE(fx.RunUntil([&] { return cheat->pending.IsCompleted(); }, engine::testing::FramesFor(0.2)));
    EXPECT_TRUE(other->interactable());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "only available in staging builds"));
}

TEST_F(DeveloperAidsTest, ThePerformanceMonitorShowsInTestRunsOnly) {
    for (bool testRun : {false, true}) {
        SCOPED_TRACE(testRun);
        Boot();
        // Set anew on each pass and before the switch component exists, so the switch sees the
        // value meant for this pass.
        TestScenarios::TestLoops::IsTestScenario = testRun;
        auto* container = engine::GameObject::Create("Performance Monitor");
        // Off before the monitor is added, so that an activation counted below comes from the
        // switch turning the container on.
        container->SetActive(false);
        auto* monitor = container->AddComponent<platform::perfmonitor::PerformanceMonitor>();
        auto* monitorSwitch = engine::GameObject::Create("Switch")->AddComponent<Components::OpenGraphyInTestScenarios>();
        monitorSwitch->graphyContainer = engine::Ref<engine::GameObject>(container);
        fx.Frames(3);
        EXPECT_EQ(container->activeSelf(), testRun);
        EXPECT_EQ(monitor->Activations(), testRun ? 1 : 0);
        fx.Shutdown();
    }
}

TEST_F(DeveloperAidsTest, TheCrashTesterThrowsEvery61FramesAndTheLoopGoesOn) {
    Boot();
    engine::GameObject::Create("Crash Tester")->AddComponent<Components::CrashTester>();
    std::vector<long long> thrownAt;
    const auto start = engine::Time::frameCount();
    // 183 frames, so that the third throw falls on the very last one stepped.
    for (int frame = 1; frame <= 3 * 61; ++frame) {
        const size_t before = fx.CountLines(engine::LogType::Exception);
        fx.Frame();
        // An exception thrown in Update ends up as a log line and does not leave Frame(), so a
        // throw is recognised by the count growing during that frame.
        if (fx.CountLines(engine::LogType::Exception) > before) thrownAt.push_back(engine::Time::frameCount() - start);
    }
    // Each period is 60 updates that count down plus the one that throws: 61, then 122, then 183.
    EXPECT_EQ(thrownAt, (std::vector<long long>{61, 122, 183}));
    const auto messages = fx.Messages(engine::LogType::Exception);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.back().find("test exception please ignore"), std::string::npos);
}

} // namespace
} // namespace VantorSDK::Scripts::Helper
