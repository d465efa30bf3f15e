#pragma once
// The system's view of the device test-lab harness: the scenario number it handed over (-1 when the app
// was started normally), the harness results and the completion signal. Instantiate gives the adapter
// of the device's harness (LinuxTestLabManager); the editor has a substitute of its own.
#include "runtime/TypeName.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::TestScenarios {

class TestLabManager {
public:
    static constexpr int NO_SCENARIO_PRESENT = -1;

    virtual ~TestLabManager() = default;

    int ScenarioNumber = NO_SCENARIO_PRESENT;
    bool IsTestingScenario() const { return ScenarioNumber >= 0; }

    // Tells the harness that the test has ended.
    virtual void NotifyHarnessTestIsComplete() = 0;
    // Appends text to the harness results unchanged; no line break is added.
    virtual void LogToResults(const std::string& text) = 0;
    // Ends a failed run: on a device the process ends with an abort signal, then the application quits.
    virtual void EndFailedRun() = 0;

    // A new adapter of the device's harness, reading the launch intent now.
    static std::shared_ptr<TestLabManager> Instantiate();
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::TestLabManager, "VantorSDK.Scripts.TestScenarios.TestLabManager")
