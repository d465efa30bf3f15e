#pragma once
// The adapter of the device's test-lab harness (platform::testlab). On creation it reads the launch
// intent: the test-loop action gives the integer extra "scenario" (-1 without it), any other action -1.
// A test run opens the results file the intent's data address names; a failure to open it is a console
// error and leaves the adapter without one, and then results are lost without a word. Results are
// written as whole UTF-8 text. Main thread only.
#include "platform/testlab/ITestLabHarness.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/TestLab/TestLabManager.h"

#include <memory>
#include <string>

namespace VantorSDK::Scripts::TestScenarios {

class LinuxTestLabManager final : public TestLabManager {
public:
    explicit LinuxTestLabManager(std::shared_ptr<platform::testlab::ITestLabHarness> harness);

    void NotifyHarnessTestIsComplete() override;
    void LogToResults(const std::string& text) override;
    // The harness's process control aborts; should it return (a test's), the application quits with 1.
    void EndFailedRun() override;

    bool HasResultsFile() const { return _results != nullptr; }

private:
    std::shared_ptr<platform::testlab::ITestLabHarness> _harness;
    std::unique_ptr<platform::testlab::IResultsFile> _results;
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::LinuxTestLabManager, "VantorSDK.Scripts.TestScenarios.LinuxTestLabManager")
