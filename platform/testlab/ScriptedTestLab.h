#pragma once
// Test controls for the test-lab harness: the launch intent a test sets, a results file held in memory
// (or one that cannot be opened), and the count of finished activities and aborted processes; nothing
// ends the process or the main loop.
#include "platform/testlab/ITestLabHarness.h"

#include <memory>
#include <string>

namespace platform::testlab {

class ScriptedTestLab final : public ITestLabHarness {
public:
    LaunchIntent intent;
    bool failOpen = false;

    // A harness launched for scenario number, its results going to "results.txt".
    static std::shared_ptr<ScriptedTestLab> ForScenario(int number);

    LaunchIntent CurrentLaunchIntent() override { return intent; }
    std::unique_ptr<IResultsFile> OpenResults(const std::string& address) override;
    void FinishActivity() override { ++_finishes; }
    void AbortProcess() override { ++_aborts; }

    // Everything written to the results files opened so far, in order.
    const std::string& Results() const { return *_results; }
    const std::string& OpenedAddress() const { return _opened; }
    int Finishes() const { return _finishes; }
    int Aborts() const { return _aborts; }

private:
    std::shared_ptr<std::string> _results = std::make_shared<std::string>();
    std::string _opened;
    int _finishes = 0;
    int _aborts = 0;
};

} // namespace platform::testlab
