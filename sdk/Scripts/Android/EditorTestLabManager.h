#pragma once
// Stands in for the device test-lab harness inside the editor: completion and a failed run pause the
// editor, results go to the console. The device build always uses the device harness.
#include "runtime/TypeName.h"
#include "sdk/Scripts/TestLab/TestLabManager.h"

#include <string>

namespace VantorSDK::Scripts::Android {

class EditorTestLabManager : public TestScenarios::TestLabManager {
public:
    static constexpr const char* kPREF_KEY = "__editorScenarioLoop";

    void NotifyHarnessTestIsComplete() override;
    void LogToResults(const std::string& text) override;
    void EndFailedRun() override;

    // How often the editor was asked to pause (there is no editor to pause here).
    int EditorPauses() const { return _editorPauses; }

private:
    int _editorPauses = 0;
};

} // namespace VantorSDK::Scripts::Android

RT_TYPE_NAME(VantorSDK::Scripts::Android::EditorTestLabManager, "VantorSDK.Scripts.Android.EditorTestLabManager")
