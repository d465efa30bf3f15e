#pragma once
// The device test-lab harness as the app meets it: the launch intent that started the activity (its
// action, its integer extras, its data address), the results file that address names, the end of the
// activity, and the end of the process for a failed run. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace platform::testlab {

// The action of a launch by the harness; any other action is a normal start.
inline constexpr const char* kTestLoopAction = "com.google.intent.action.TEST_LOOP";
// The integer extra that carries the scenario number.
inline constexpr const char* kScenarioExtra = "scenario";
// The action of a normal start from the launcher.
inline constexpr const char* kMainAction = "android.intent.action.MAIN";

struct LaunchIntent {
    std::string action = kMainAction;
    std::map<std::string, int> intExtras;
    // The results address; empty when the intent names none.
    std::string data;
};

// A results file opened for writing: each Write appends the text's bytes as they stand.
class IResultsFile {
public:
    virtual ~IResultsFile() = default;
    // False when the bytes could not all be written.
    virtual bool Write(std::string_view text) = 0;
};

class ITestLabHarness {
public:
    virtual ~ITestLabHarness() = default;
    virtual LaunchIntent CurrentLaunchIntent() = 0;
    // Opens the file an intent's data address names, empty and ready for writing; raises rt::Exception
    // with the reason when it cannot.
    virtual std::unique_ptr<IResultsFile> OpenResults(const std::string& address) = 0;
    // The activity is done: the harness collects the results.
    virtual void FinishActivity() = 0;
    // A failed run: the process ends with an abort signal (a test's harness only records it).
    virtual void AbortProcess() = 0;
};

} // namespace platform::testlab
