/*
 * Tests the life of a scenario through a probe kind and two real ones: the check at start, the
 * ways to fail, the skip list, a time limit and the level rollover. BootTestRun builds a booted
 * engine with a scripted backend and lab and sets the static state of TestLoops; Place then adds a
 * scenario and runs the frame in which it starts. Tests with several passes shut the engine down
 * after each, because every pass boots its own. Outcomes are read from the results lines, the
 * scenario's state and the lab's finish and abort counts.
 */
#include "sdk/Scripts/TestScenarios/BaseScenario.h"
#include "sdk/Scripts/TestScenarios/LevelRolloverScenario.h"
#include "sdk/Scripts/TestScenarios/LoadToDashboardScenario.h"
#include "sdk/Scripts/TestScenarios/SkipScenarioAttribute.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/testing/EngineFixture.h"
#include "platform/backend/FirebaseApp.h"
#include "platform/backend/ScriptedBackend.h"
#include "platform/testlab/ScriptedTestLab.h"
#include "platform/testlab/TestLab.h"
#include "runtime/Exceptions.h"
#include "runtime/Text.h"
#include "sdk/Registration.h"
#include "sdk/Scripts/Dashboard/CheckNetworkHandler.h"
#include "sdk/Scripts/Constants/GameConfig.h"
#include "sdk/Scripts/Helper/DisplayLevelManager.h"
#include "sdk/Scripts/General/AlertManager.h"
#include "sdk/Scripts/TestLab/LinuxTestLabManager.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace scenariotest {
// A scenario kind of the tests' own (number 9): it begins by listening to the log or not, and fails when
// told.
class ProbeScenario : public VantorSDK::Scripts::TestScenarios::BaseScenario {
public:
    // Static because Begin runs inside Place, before a test has the probe in hand. A test that
    // changes it has to do so before placing the probe and set it back afterwards.
    static inline bool listen = true;
    void Begin() override { SetErrorMessagesFailScenario(listen); }
};
} // namespace scenariotest
RT_TYPE_NAME(scenariotest::ProbeScenario, "Tests.ProbeScenario")

namespace VantorSDK::Scripts::TestScenarios {
namespace {

using Attributes::TestScenarioAttribute;
using platform::testlab::ScriptedTestLab;
using platform::testlab::TestLab;
using scenariotest::ProbeScenario;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class ScenarioTest : public engine::testing::EngineTest {
protected:
    // The lab and the backend app are shared by the whole process and would otherwise carry over
    // into the next test.
    void TearDown() override {
        TestLab::ResetForTesting();
        platform::backend::FirebaseApp::ResetForTesting();
    }

    // Boots as the launcher of a test run for number would leave it, with the SDK's templates.
    void BootTestRun(int number) {
        platform::backend::FirebaseApp::Create(std::make_shared<platform::backend::ScriptedBackend>());
        // The content download has no catalogue here, and its error lines would fail a listening scenario.
        fx.options().registration = [](engine::Startup& startup) {
            VantorSDK::Register(startup);
            // Comes after Register, which adds the entry that is taken out here.
            startup.Remove("AddressableBootstrapper.Initialize");
        };
        fx.Create();
        VantorSDK::RegisterTemplates();
        fx.Boot();
        TestScenarioAttribute::Register<ProbeScenario>("probe", 9, false);
        // The number has to fit the kind placed later: 9 for the probe, 1 for the dashboard load,
        // 4 for the rollover. Any other makes the scenario destroy itself at start.
        lab = ScriptedTestLab::ForScenario(number);
        TestLab::Install(lab);
        TestLoops::IsTestScenario = true;
        TestLoops::_testLabManager = std::make_shared<LinuxTestLabManager>(lab);
    }
    // The pointer is good only if the scenario stays. A test that expects it to go holds a Ref
    // instead and does not use this method.
    template <class Kind>
    Kind* Place() {
        auto* scenario = engine::GameObject::Create("Scenario")->AddComponent<Kind>();
        fx.Frame(); // its start
        return scenario;
    }
    std::vector<std::string> Results() const { return Lines(lab->Results()); }
    size_t Count(const std::string& line) const {
        const auto lines = Results();
        return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
    }

    std::shared_ptr<ScriptedTestLab> lab;
};

TEST_F(ScenarioTest, AKindOfAnotherNumberOrANormalRunGoesAtStart) {
    // The first pass is a test run for number 4, which is not the probe's 9. The second pass is no
    // test run at all.
    for (bool testRun : {true, false}) {
        SCOPED_TRACE(testRun);
        BootTestRun(4);
        TestLoops::IsTestScenario = testRun;
        engine::Ref<ProbeScenario> probe(engine::GameObject::Create("Scenario")->AddComponent<ProbeScenario>());
        fx.Frame(); // its start
        EXPECT_FALSE(probe);
        EXPECT_TRUE(lab->Results().empty());
        fx.Shutdown();
    }
}

// The ways a scenario fails, on the fixed step: what the results hold, whether the alert showed, and
// that the run ended through the harness's process control once.
TEST_F(ScenarioTest, FailuresWriteTheirLinesThenEndTheRunOnce) {
    // This is 203 bytes but 202 UTF-16 units, since the accented letter takes two bytes and one
    // unit. The alert's 128 units therefore hold both letters and 126 x, where a cut by bytes
    // would hold only 125.
    const std::string longReason = "r\xC3\xA9" + std::string(200, 'x');
    std::string loggedAt; // the scenario's time when the error line came
    struct Case {
        const char* name;
        std::function<void(BaseScenario&)> act;
        // A function and not a list, because the first case knows its expected time only after act
        // has run.
        std::function<std::vector<std::string>()> results;
        bool alert;
        float delay;
    };
    const Case cases[] = {
        {"an error line",
         [&](BaseScenario& s) {
             // Taken right before the error is logged, in the same frame, so both times print the
             // same two decimals.
             loggedAt = fmt::format("{:.2f}", s.ElapsedTime());
             engine::Console::LogError("the level failed to load");
         },
         [&] {
             return std::vector<std::string>{
                 "Failure -- received an exception after " + loggedAt + " seconds: the level failed to load",
                 "FAILED -- exception: the level failed to load", "Failure -- exception: the level failed to load"};
         },
         true, BaseScenario::kALERT_FAIL_DELAY},
        {"a lost connection", [](BaseScenario&) { Helper::CheckNetworkHandler::OnConnectionLost->Raise(); },
         [] { return std::vector<std::string>{"Failure -- Network connection was lost"}; }, false,
         BaseScenario::kLOST_CONNECTION_FAIL_DELAY},
        {"a long reason", [&](BaseScenario& s) { s.Fail(longReason); },
         [&] { return std::vector<std::string>{"FAILED -- " + longReason, "Failure -- " + longReason}; }, true,
         BaseScenario::kALERT_FAIL_DELAY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BootTestRun(9);
        auto* probe = Place<ProbeScenario>();
        EXPECT_EQ(probe->State, ScenarioState::Running);
        EXPECT_TRUE(fx.HasLine(engine::LogType::Log, "ProbeScenario: beginning scenario"));
        fx.Frame();
        c.act(*probe);
        fx.Frame();
        // Looked up while the alert is still up, before the run ends. The lost connection shows
        // none, so there may be no manager to ask.
        auto* alerts = Popups::AlertManager::IsCreated() ? Popups::AlertManager::Instance() : nullptr;
        const auto shown = alerts ? alerts->CurrentAlert() : nullptr;
        // With N frames for the delay, one has already run, so this stops at 1 + N - 3 = N - 2,
        // where nothing may have ended yet. The four frames below lead to N + 2, where everything
        // must have.
        fx.Frames(engine::testing::FramesFor(c.delay) - 3);
        EXPECT_EQ(lab->Aborts(), 0) << "not before its delay";
        fx.Frames(4);
        const auto expected = c.results();
        EXPECT_EQ(Results(), expected);
        EXPECT_EQ(lab->Aborts(), 1);
        EXPECT_EQ(lab->Finishes(), 0);
        EXPECT_TRUE(fx.engine().HasQuit());
        EXPECT_TRUE(fx.HasLine(engine::LogType::Warning, "ProbeScenario: failing scenario 9"));
        // FailAtOnce deactivates the object before destroying the scenario, so a search among
        // active objects alone would not prove that it is gone.
        EXPECT_EQ(engine::Object::FindObjectOfType<ProbeScenario>(true), nullptr);
        ASSERT_EQ(shown != nullptr, c.alert);
        if (shown) {
            EXPECT_EQ(shown->Title, "Scenario 9 failed");
            EXPECT_FALSE(shown->Cancelable);
            // The last results line holds the full reason after its prefix; for the error line
            // that is "exception: the level failed to load". The alert must show the same text,
            // cut to 128 units.
            const std::string reason = expected.back().substr(std::string("Failure -- ").size());
            EXPECT_EQ(shown->Message, "reason: " + std::string(rt::Utf16Prefix(reason, 128)));
        }
        fx.Shutdown();
    }
}

TEST_F(ScenarioTest, WarningsHandlerLinesAndAnUnheardLogFailNothing) {
    for (bool listen : {true, false}) {
        SCOPED_TRACE(listen);
        // Set before the boot, since Begin reads it in the probe's first frame.
        ProbeScenario::listen = listen;
        BootTestRun(9);
        auto* probe = Place<ProbeScenario>();
        EXPECT_EQ(probe->ErrorMessagesFailScenario(), listen);
        engine::Console::LogWarning("a warning");
        engine::Console::LogError("DownFunnelEventHandler: a tracker failed");
        engine::Console::Log("a plain line");
        // Only in the pass that does not listen, as this line would fail a listening scenario.
        if (!listen) engine::Console::LogError("an error nobody listens to");
        fx.Frames(30);
        EXPECT_TRUE(lab->Results().empty());
        EXPECT_EQ(probe->State, ScenarioState::Running);
        probe->SetErrorMessagesFailScenario(false);
        probe->SetErrorMessagesFailScenario(false); // asking for the current setting does nothing
        // Listening forces the console's log on and stopping puts the saved setting back, so it
        // must be on after either pass.
        EXPECT_TRUE(engine::Console::LogEnabled());
        fx.Shutdown();
    }
    // Restored because the failure tests depend on a listening probe, whatever order the tests run
    // in.
    ProbeScenario::listen = true;
}

TEST_F(ScenarioTest, AReachedTimeLimitRepeatsItsLineEveryFrameUntilTheFailureCompletes) {
    BootTestRun(1);
    Place<LoadToDashboardScenario>(); // no splash ever comes
    // The limit is 45 s; the 46th second leaves room for the failure's delay.
    ASSERT_TRUE(fx.RunUntil([&] { return lab->Aborts() > 0; }, engine::testing::FramesFor(46)));
    const auto results = Results();
    ASSERT_FALSE(results.empty());
    EXPECT_TRUE(results.front().starts_with("Failure -- Unable to reach dashboard after 45.0")) << results.front();
    EXPECT_TRUE(results.front().ends_with(" seconds. (Acknowledged terms: False)")) << results.front();
    // rfind from position 0 can match only at the start of the line, so this counts the lines with
    // that beginning.
    const size_t repeats = static_cast<size_t>(std::count_if(results.begin(), results.end(), [](const std::string& l) {
        return l.rfind("Failure -- Unable to reach dashboard after ", 0) == 0;
    }));
    // One a frame from the first until the frame the delayed failure completes in.
    const auto delayFrames = static_cast<size_t>(engine::testing::FramesFor(BaseScenario::kALERT_FAIL_DELAY));
    // The lower bound shows that the line is written every frame during the delay, the upper one
    // that it stops when the failure completes.
    EXPECT_GE(repeats, delayFrames);
    EXPECT_LE(repeats, delayFrames + 2);
    EXPECT_TRUE(results.back().starts_with("Failure -- couldn't reach dashboard after 45.0")) << results.back();
    // However often the limit line was written, the run is ended once.
    EXPECT_EQ(lab->Aborts(), 1);
}

TEST_F(ScenarioTest, ASkipListMatchesTheAppInAnyCase) {
    BootTestRun(9);
    EXPECT_THROW(SkipScenarioAttribute({}), rt::ArgumentException);
    EXPECT_THROW(SkipScenarioAttribute::ShouldSkipScenario(nullptr), rt::ArgumentNullException);
    // Its number is 1 and the run's is 9, so it destroys itself in the first frame. Both checks on
    // it therefore come before Place runs one.
    auto* unlisted = engine::GameObject::Create("Unlisted")->AddComponent<LoadToDashboardScenario>();
    EXPECT_FALSE(SkipScenarioAttribute::ShouldSkipScenario(unlisted));
    const std::string app = engine::Application::identifier();
    // The app's identifier is listed in upper case next to a foreign one, so the match must ignore
    // case and look beyond the first entry.
    SkipScenarioAttribute::Declare<ProbeScenario>({"com.example.other", rt::ToUpperInvariant(app)});
    SkipScenarioAttribute::Declare<LoadToDashboardScenario>({"com.example.other"});
    EXPECT_FALSE(SkipScenarioAttribute::ShouldSkipScenario(unlisted));
    auto* probe = Place<ProbeScenario>();
    EXPECT_EQ(Results(), std::vector<std::string>{"Scenario 9 is skipped for this app"});
    // A skipped scenario counts as passed: it goes from not started straight to successful,
    // without its Begin being called.
    EXPECT_EQ(probe->State, ScenarioState::Successful);
    EXPECT_EQ(lab->Finishes(), 1);
    EXPECT_FALSE(probe->gameObject()->activeSelf());
}

TEST_F(ScenarioTest, TheRolloverPlaysTheRestartLevelAndChecksTheNumberingAndItsOlderForm) {
    BootTestRun(4);
    // Clears stored values so that a level left from earlier cannot influence the numbering.
    engine::PlayerPrefs::DeleteAll();
    Data::GameConfig::SetHasLevels(true);
    Data::GameConfig::SetNumLevels(300);
    Data::GameConfig::SetLevelOffset(30);
    auto* rollover = Place<LevelRolloverScenario>();
    // The steps are called by hand, as no dashboard or game is there to trigger them. With 300
    // levels the restart level is display number 301, which plays real level 30.
    rollover->BeforePressingPlay();
    EXPECT_EQ(Helper::DisplayLevelManager::currentLevel(), 301);
    EXPECT_EQ(Helper::DisplayLevelManager::realLevel(), 30);
    EXPECT_TRUE(rollover->ErrorMessagesFailScenario());
    // The whole check runs inside this call, so the results are complete without another frame.
    rollover->AfterEnteredGame();
    const auto results = Results();
    ASSERT_EQ(results.size(), 1u) << lab->Results();
    EXPECT_TRUE(results[0].starts_with("Success -- level rollover test completed in ")) << results[0];
    EXPECT_EQ(lab->Finishes(), 1);
    EXPECT_EQ(lab->Aborts(), 0);
    // The stored level is that of the last step; the numbering wraps every 271 levels.
    EXPECT_EQ(Helper::DisplayLevelManager::currentLevel(), LevelRolloverScenario::kREPLAY_CHECK_LEVELS);
    // Past 300 the real levels 30 to 300 repeat, which makes 300 - 30 + 1 = 271 per round. 571 is
    // 270 steps after 301 and gives 30 + 270 = 300; 572 starts the next round at 30, and 843 = 301
    // + 2 * 271 the one after.
    for (auto [display, real] : {std::pair{300, 300}, {301, 30}, {571, 300}, {572, 30}, {843, 30}}) {
        Helper::DisplayLevelManager::SetCurrentLevel(display);
        EXPECT_EQ(Helper::DisplayLevelManager::realLevel(), real) << display;
    }
}

} // namespace
} // namespace VantorSDK::Scripts::TestScenarios
