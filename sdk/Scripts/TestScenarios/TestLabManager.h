#pragma once
// The holder of the device test-lab harness, as far as the system uses it so far: the scenario number
// (-1 when the run has no scenario), telling the harness that the test is complete, and writing a line
// to the test's results.
#include "engine/Component.h"
#include "runtime/TypeName.h"

#include <string>

namespace VantorSDK::Scripts::TestScenarios {

class TestLabManager : public engine::Component {
public:
    int ScenarioNumber = -1;

    virtual void NotifyHarnessTestIsComplete() = 0;
    virtual void LogToResults(const std::string& text) = 0;
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::TestLabManager, "VantorSDK.Scripts.TestScenarios.TestLabManager")
