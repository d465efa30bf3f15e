/*
 * Reads the launch intent once, in the constructor, and afterwards passes results and end-of-run
 * signals to the harness. The scenario number found there also decides whether a results file is
 * opened.
 */
#include "sdk/Scripts/TestLab/LinuxTestLabManager.h"

#include "engine/Application.h"
#include "engine/Console.h"
#include "platform/testlab/TestLab.h"
#include "runtime/Exceptions.h"

namespace VantorSDK::Scripts::TestScenarios {

std::shared_ptr<TestLabManager> TestLabManager::Instantiate() {
    return std::make_shared<LinuxTestLabManager>(platform::testlab::TestLab::Current());
}

LinuxTestLabManager::LinuxTestLabManager(std::shared_ptr<platform::testlab::ITestLabHarness> harness)
    : _harness(std::move(harness)) {
    // Checked before the harness is first used on the next line.
    if (!_harness) throw rt::ArgumentNullException("harness");
    const auto intent = _harness->CurrentLaunchIntent();
    if (intent.action == platform::testlab::kTestLoopAction) {
        const auto extra = intent.intExtras.find(platform::testlab::kScenarioExtra);
        // An extra of 3 gives scenario 3. For any other action the base class's default stands.
        ScenarioNumber = extra != intent.intExtras.end() ? extra->second : NO_SCENARIO_PRESENT;
    }
    if (!IsTestingScenario() || intent.data.empty()) return;
    try {
        _results = _harness->OpenResults(intent.data);
    } catch (const std::exception& e) {
        // The error goes no further, so the scenario still runs, without results.
        engine::Console::LogError(std::string("LinuxTestLabManager: cannot open the results file: ") + e.what());
    }
}

void LinuxTestLabManager::NotifyHarnessTestIsComplete() { _harness->FinishActivity(); }

void LinuxTestLabManager::LogToResults(const std::string& text) {
    // The outcome of the write is dropped on purpose, so a failed write doesn't stop the test.
    if (_results) (void)_results->Write(text);
}

void LinuxTestLabManager::EndFailedRun() {
    _harness->AbortProcess();
    engine::Application::Quit(1);
}

} // namespace VantorSDK::Scripts::TestScenarios
