/*
 * Checks how the launcher TestLoops tells a test run from a normal start, and how
 * LinuxTestLabManager handles the launch intent and the results. The launcher tests install a
 * ScriptedTestLab first and add the launcher second, since it acts on the installed lab as it is
 * added. What happened is then read from the static members of TestLoops, the captured log lines
 * and the lab's counters. The last test needs no launcher and hands its labs straight to the
 * adapter.
 */
#include "sdk/Scripts/TestLab/LinuxTestLabManager.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include "engine/GameObject.h"
#include "engine/testing/EngineFixture.h"
#include "platform/testlab/ScriptedTestLab.h"
#include "platform/testlab/TestLab.h"
#include "runtime/Exceptions.h"
#include "sdk/Scripts/Attributes/TestScenarioAttribute.h"

#include <gtest/gtest.h>

namespace launchertest {
// A scenario kind of the test's own, declared under the number 7.
class ProbeScenario : public engine::Component {};
class OtherProbeScenario : public engine::Component {};
} // namespace launchertest
RT_TYPE_NAME(launchertest::ProbeScenario, "Tests.ProbeScenario")
RT_TYPE_NAME(launchertest::OtherProbeScenario, "Tests.OtherProbeScenario")

namespace VantorSDK::Scripts::TestScenarios {
namespace {

using Attributes::TestScenarioAttribute;
using launchertest::OtherProbeScenario;
using launchertest::ProbeScenario;
using platform::testlab::LaunchIntent;
using platform::testlab::ScriptedTestLab;
using platform::testlab::TestLab;

class TestLoopsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.Boot();
        TestScenarioAttribute::Register<ProbeScenario>("probe", 7, false);
    }
    // The installed lab is shared by the whole process, so without this reset it would still be
    // there for the next test.
    void TearDown() override { TestLab::ResetForTesting(); }

    // Has to run before PlaceLauncher. The lab is returned because the tests read the opened
    // address and the abort count from it.
    std::shared_ptr<ScriptedTestLab> Launch(LaunchIntent intent) {
        auto lab = std::make_shared<ScriptedTestLab>();
        lab->intent = std::move(intent);
        TestLab::Install(lab);
        return lab;
    }
    // The launcher does its work inside AddComponent, so the tests can check TestLoops right after
    // this call, without running a frame.
    engine::GameObject* PlaceLauncher() {
        auto* object = engine::GameObject::Create("Test Loops");
        object->AddComponent<TestLoops>();
        return object;
    }

    engine::testing::EngineFixture fx;
};

TEST_F(TestLoopsTest, ANormalStartIsNoTestRunAndTheLauncherGoes) {
    // Each case breaks one condition of a test launch and keeps the rest: the first has number 7
    // under another action, the second has the action but no number, the third has both but the
    // number is -3.
    const struct {
        const char* name;
        LaunchIntent intent;
    } cases[] = {
        {"another action", {platform::testlab::kMainAction, {{"scenario", 7}}, "results.txt"}},
        {"no scenario extra", {platform::testlab::kTestLoopAction, {}, "results.txt"}},
        {"a negative number", {platform::testlab::kTestLoopAction, {{"scenario", -3}}, "results.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lab = Launch(c.intent);
        // Held through a Ref because the launcher's object is expected to be destroyed: the Ref
        // then tests false, where a plain pointer would dangle.
        engine::Ref<engine::GameObject> launcher(PlaceLauncher());
        fx.Frame();
        EXPECT_FALSE(launcher);
        EXPECT_FALSE(TestLoops::IsTestScenario);
        EXPECT_EQ(TestLoops::ScenarioNum(), -1); // the view was dropped
        EXPECT_TRUE(lab->OpenedAddress().empty());
        EXPECT_EQ(engine::Object::FindObjectOfType<ProbeScenario>(), nullptr);
        EXPECT_EQ(lab->Aborts(), 0);
    }
}

TEST_F(TestLoopsTest, TheDeclaredKindOfTheNumberJoinsTheLaunchersObject) {
    auto lab = Launch(ScriptedTestLab::ForScenario(7)->intent);
    auto* launcher = PlaceLauncher();
    EXPECT_TRUE(TestLoops::IsTestScenario);
    EXPECT_EQ(TestLoops::ScenarioNum(), 7);
    EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "in a test scenario"));
    EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "creating scenario ProbeScenario"));
    EXPECT_NE(launcher->GetComponent<ProbeScenario>(), nullptr);
    EXPECT_EQ(lab->OpenedAddress(), "results.txt");
    // The probe is a plain component without the start check of BaseScenario, so after a frame
    // there must still be exactly one.
    fx.Frame();
    EXPECT_EQ(engine::Object::FindObjectsOfType<ProbeScenario>().size(), 1u);
}

TEST_F(TestLoopsTest, AScenarioAlreadyInTheSceneIsUsedAndNoSecondOneIsMade) {
    Launch(ScriptedTestLab::ForScenario(7)->intent);
    // Placed before the launcher, which looks for a scenario as it wakes. Comparing with the list
    // of this one pointer proves both that it survived and that no second one was added.
    auto* placed = engine::GameObject::Create("Placed Scenario")->AddComponent<ProbeScenario>();
    PlaceLauncher();
    EXPECT_FALSE(fx.HasLine(engine::LogType::Log, "creating scenario ProbeScenario"));
    EXPECT_EQ(engine::Object::FindObjectsOfType<ProbeScenario>(), std::vector<ProbeScenario*>{placed});
}

TEST_F(TestLoopsTest, ANumberNoKindDeclaresEndsTheRun) {
    for (int number : {0, 12}) {
        SCOPED_TRACE(number);
        auto lab = Launch(ScriptedTestLab::ForScenario(number)->intent);
        // The manager is a static member, so it is cleared to keep one left from an earlier pass
        // from standing in for the lab just installed.
        TestLoops::_testLabManager = nullptr;
        PlaceLauncher();
        EXPECT_TRUE(TestLoops::IsTestScenario); // 0 is a test run too
        EXPECT_TRUE(fx.HasLine(engine::LogType::Error, "could not find scenario " + std::to_string(number) + " to create"));
        EXPECT_EQ(lab->Aborts(), 1);
        fx.Frame();
        EXPECT_TRUE(fx.engine().HasQuit());
        EXPECT_EQ(fx.engine().ExitCode(), 1);
        // The engine has quit by now, so the next number needs a fresh one.
        fx.Restart();
    }
}

TEST_F(TestLoopsTest, TwoKindsOfOneNumberFailTheWake) {
    // Number 7 now has two kinds, and the launcher must create neither of them.
    TestScenarioAttribute::Register<OtherProbeScenario>("other", 7, false);
    auto lab = Launch(ScriptedTestLab::ForScenario(7)->intent);
    PlaceLauncher();
    EXPECT_EQ(engine::Object::FindObjectOfType<ProbeScenario>(), nullptr);
    EXPECT_EQ(engine::Object::FindObjectOfType<OtherProbeScenario>(), nullptr);
    // The failure shows up as a logged exception and does not leave AddComponent, so PlaceLauncher
    // returns normally. Unlike an undeclared number, it ends in no abort.
    EXPECT_GE(fx.CountLines(engine::LogType::Exception), 1u);
    EXPECT_EQ(lab->Aborts(), 0);
}

TEST_F(TestLoopsTest, TheAdapterReadsTheIntentOnceAndLosesResultsItCannotWrite) {
    auto lab = ScriptedTestLab::ForScenario(2);
    // The open fails while the manager is being created. The manager still exists afterwards and
    // knows its number, 2; only the results are lost.
    lab->failOpen = true;
    LinuxTestLabManager unopened(lab);
    EXPECT_EQ(unopened.ScenarioNumber, 2);
    EXPECT_FALSE(unopened.HasResultsFile());
    EXPECT_TRUE(fx.HasLine(engine::LogType::Error,
                           "LinuxTestLabManager: cannot open the results file: the results file 'results.txt' cannot be opened"));
    unopened.LogToResults("lost\n"); // without a word
    EXPECT_TRUE(lab->Results().empty());

    lab->failOpen = false;
    LinuxTestLabManager manager(lab);
    lab->intent.intExtras["scenario"] = 4; // read at creation only
    EXPECT_EQ(manager.ScenarioNumber, 2);
    // The text holds a two-byte and a four-byte UTF-8 character, and both must reach the results
    // byte for byte.
    manager.LogToResults("Failure -- na\xC3\xAFve \xF0\x9F\x98\x80\n");
    EXPECT_EQ(lab->Results(), "Failure -- na\xC3\xAFve \xF0\x9F\x98\x80\n");
    manager.NotifyHarnessTestIsComplete();
    EXPECT_EQ(lab->Finishes(), 1);

    // A lab left with its default intent stands for a normal start.
    auto normal = std::make_shared<ScriptedTestLab>();
    LinuxTestLabManager normalRun(normal);
    EXPECT_FALSE(normalRun.IsTestingScenario());
    EXPECT_TRUE(normal->OpenedAddress().empty()); // no results file outside a test run
    EXPECT_THROW(LinuxTestLabManager(nullptr), rt::ArgumentNullException);
}

} // namespace
} // namespace VantorSDK::Scripts::TestScenarios
