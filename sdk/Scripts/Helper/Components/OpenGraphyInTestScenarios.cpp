/*
 * Switches on the performance monitor's object at start if this is a test-lab run; in other runs
 * it returns before logging or touching anything.
 */
#include "sdk/Scripts/Helper/Components/OpenGraphyInTestScenarios.h"

#include "engine/Console.h"
#include "sdk/Scripts/TestLab/TestLoops.h"

namespace VantorSDK::Scripts::Helper::Components {

void OpenGraphyInTestScenarios::Start() {
    if (!TestScenarios::TestLoops::IsTestScenario) return;
    engine::Console::Log("OpenGraphyInTestScenarios: enabling the performance monitor for the test scenario");
    if (graphyContainer) graphyContainer->SetActive(true);
}

} // namespace VantorSDK::Scripts::Helper::Components
