#pragma once
// Shows the on-screen performance monitor during test-lab runs: at start, in a test run only, it
// switches the monitor's object on. Nothing switches it off again.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "runtime/TypeName.h"

namespace VantorSDK::Scripts::Helper::Components {

class OpenGraphyInTestScenarios : public engine::Component {
public:
    // The object that holds the performance monitor.
    engine::Ref<engine::GameObject> graphyContainer;

    void Start() override;
};

} // namespace VantorSDK::Scripts::Helper::Components

RT_TYPE_NAME(VantorSDK::Scripts::Helper::Components::OpenGraphyInTestScenarios, "VantorSDK.Scripts.Helper.Components.OpenGraphyInTestScenarios")
