#include "sdk/Scripts/TestScenarios/TestLoops.h"

namespace VantorSDK::Scripts::TestScenarios {

} // namespace VantorSDK::Scripts::TestScenarios
