#include "sdk/Scripts/TestScenarios/TestLoops.h"

#include "engine/StartupHooks.h"

namespace VantorSDK::Scripts::TestScenarios {

bool TestLoops::IsTestScenario = false;

ENGINE_STARTUP_HOOK(engine::StartupPhase::SubsystemRegistration, "TestLoops reset",
                    [] { TestLoops::IsTestScenario = false; });

} // namespace VantorSDK::Scripts::TestScenarios
