#pragma once
// The device test-lab launcher. Its wake decides whether this run is a test run (the harness handed
// over a scenario number of 0 or more) and publishes that through IsTestScenario; in this build only
// the flag is here, and it stays false unless something sets it.
#include "engine/Component.h"
#include "engine/RunStatic.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::TestScenarios {

class TestLoops : public engine::Component {
public:
    // Set once at start-up of a test run; false until then, in every run.
    static inline engine::RunStatic<bool> IsTestScenario{false};
};

} // namespace VantorSDK::Scripts::TestScenarios

RT_TYPE_NAME(VantorSDK::Scripts::TestScenarios::TestLoops, "VantorSDK.Scripts.TestScenarios.TestLoops")
