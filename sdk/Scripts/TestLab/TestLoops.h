#pragma once
// The device test-lab launcher, a scene component that sits first in the first scene. Its wake decides
// whether this run is a test run (the harness handed over a scenario number of 0 or more), publishes
// that through IsTestScenario and adds the scenario kind declared with that number
// (Attributes::TestScenarioAttribute) to its own object, unless a scenario of the number is already in
// the loaded scenes. A normal run destroys the launcher. A number no kind declares is an error line and
// the end of the run (an abort on a device). Main thread only.
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"
#include "sdk/Scripts/TestLab/TestLabManager.h"

#include <functional>
#include <memory>

namespace VantorSDK::Scripts::TestScenarios {

class TestLoops : public engine::Component {
public:
    // The harness view, made on first read of TestLabManager().
    static inline engine::RunStatic<std::shared_ptr<TestScenarios::TestLabManager>> _testLabManager;
    // Set once at start-up of a test run; false until then, in every run.
    static inline engine::RunStatic<bool> IsTestScenario{false};
    // The editor's debugger break; in this build there is no editor, so nothing sets it.
    static inline engine::RunStatic<std::function<void()>> BreakIntoDebugger;

    // The harness view, made when there is none yet.
    static std::shared_ptr<TestScenarios::TestLabManager> TestLabManager();
    // The harness's scenario number, -1 without a view.
    static int ScenarioNum();

    void Awake() override;

    // Breaks into the editor's debugger when running in the editor and a break is set; else nothing.
    static void DebugBreak();
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::TestLoops, "VantorSDK.Scripts.TestScenarios.TestLoops")
