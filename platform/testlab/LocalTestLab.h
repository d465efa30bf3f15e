#pragma once
// The harness of a host run: the launch intent is what the program was started with (a normal start
// unless it filled one in), the results address is a file path, finishing the activity ends the main
// loop with status 0, and a failed run ends through the process control: by default it flushes the
// standard streams and raises the abort signal; a test puts one in that only records.
#include "platform/testlab/ITestLabHarness.h"

#include <functional>

namespace platform::testlab {

class LocalTestLab final : public ITestLabHarness {
public:
    void SetLaunchIntent(LaunchIntent intent) { _intent = std::move(intent); }
    // Null puts the real process control back.
    void SetProcessControl(std::function<void()> abort) { _abort = std::move(abort); }

    LaunchIntent CurrentLaunchIntent() override { return _intent; }
    std::unique_ptr<IResultsFile> OpenResults(const std::string& address) override;
    void FinishActivity() override;
    void AbortProcess() override;

private:
    LaunchIntent _intent;
    std::function<void()> _abort;
};

} // namespace platform::testlab
