#pragma once
// The test-lab scenario kinds of the SDK, declared for the launcher under their numbers, and the
// messages the scenarios send by name. Called by the SDK's start-up registration.
namespace VantorSDK::Scripts::TestScenarios {

void RegisterScenarioKinds();

} // namespace VantorSDK::Scripts::TestScenarios
